#pragma once
// ZAZ::UI::ChatLinks: the intrusive doubly linked lists (prev, next) of a chat's members, guests
// and actions: append at the tail and unlink.
namespace ZAZ::UI::ChatLinks {

template <class T>
void linkTail(T*& head, T*& tail, T* item)
{
    item->prev = tail;
    item->next = nullptr;
    if (tail)
        tail->next = item;
    else
        head = item;
    tail = item;
}

template <class T>
void unlinkItem(T*& head, T*& tail, T* item)
{
    if (item->prev)
        item->prev->next = item->next;
    else
        head = item->next;
    if (item->next)
        item->next->prev = item->prev;
    else
        tail = item->prev;
    item->prev = item->next = nullptr;
}

} // namespace ZAZ::UI::ChatLinks
