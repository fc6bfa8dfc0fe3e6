#pragma once
// The lower feature declares what it needs of a higher one; the higher one defines it.
struct ChatScreens {
    static void openChat();
};
