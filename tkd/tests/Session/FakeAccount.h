#pragma once
// A fake account for the session tests: a native user session, a client and personas with users
// whose contact info lists numbers (E.164 texts). Personas are found by user id; 0 is the first.
#include "SessionFixture.h"

#include <deque>
#include <string>
#include <vector>

struct FakePersona {
    uint64_t uid = 0;
    std::vector<std::string> numbers;
    int user = 0; // its native user's address
    int info = 0; // its contact info's address
};

class FakeAccount {
public:
    explicit FakeAccount(TKDFake::Core& fake) : m_fake(fake) {}

    FakePersona& add(uint64_t uid, std::vector<std::string> numbers)
    {
        personas.push_back(FakePersona{uid, std::move(numbers)});
        return personas.back();
    }
    FakePersona* find(void* p)
    {
        for (auto& x : personas)
            if (&x == p) return &x;
        return nullptr;
    }
    FakePersona* byUser(void* u)
    {
        for (auto& x : personas)
            if (&x.user == u) return &x;
        return nullptr;
    }
    FakePersona* byInfo(void* i)
    {
        for (auto& x : personas)
            if (&x.info == i) return &x;
        return nullptr;
    }

    void script()
    {
        m_fake.on<decltype(&::tkd_us_create)>("tkd_us_create", [this](const tkd_us_UxLink* l) -> void* {
            if (l) usLink = *l;
            return &session;
        });
        m_fake.on<decltype(&::tkd_us_ucClient)>("tkd_us_ucClient", [this](void*) -> void* { return clientHandle; });
        m_fake.on<decltype(&::tkd_zaz_cli_setLink)>("tkd_zaz_cli_setLink", [this](void*, const tkd_zaz_ClientLink* l) {
            if (l) clientLink = *l;
        });
        m_fake.on<decltype(&::tkd_zaz_cli_persona)>("tkd_zaz_cli_persona", [this](void*, uint64_t uid) -> void* {
            for (auto& p : personas)
                if (uid == 0 || p.uid == uid) return &p;
            return nullptr;
        });
        m_fake.on<decltype(&::tkd_zaz_per_uid)>("tkd_zaz_per_uid", [this](void* p) -> uint64_t {
            FakePersona* x = find(p);
            return x ? x->uid : 0;
        });
        m_fake.on<decltype(&::tkd_zaz_per_user)>("tkd_zaz_per_user", [this](void* p) -> void* {
            FakePersona* x = find(p);
            return x ? &x->user : nullptr;
        });
        m_fake.on<decltype(&::tkd_zaz_user_makeContactInfo)>("tkd_zaz_user_makeContactInfo", [this](void* u) -> void* {
            FakePersona* x = byUser(u);
            return x ? &x->info : nullptr;
        });
        m_fake.on<decltype(&::tkd_zaz_cni_info)>("tkd_zaz_cni_info", [this](void* i) {
            tkd_zaz_ContactInfo r{};
            if (FakePersona* x = byInfo(i)) {
                r.userId = x->uid;
                r.numbersCount = static_cast<uint32_t>(x->numbers.size());
            }
            return r;
        });
        m_fake.on<decltype(&::tkd_zaz_cni_number)>("tkd_zaz_cni_number", [this](void* i, uint32_t k) {
            tkd_zaz_PhoneNumberInfo n{};
            if (FakePersona* x = byInfo(i); x && k < x->numbers.size()) n.e164 = SessionFixture::view(x->numbers[k]);
            return n;
        });
    }

    std::deque<FakePersona> personas;
    int session = 0;
    int client = 0;
    void* clientHandle = &client;
    tkd_us_UxLink usLink{};
    tkd_zaz_ClientLink clientLink{};

private:
    TKDFake::Core& m_fake;
};
