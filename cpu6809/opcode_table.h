// A 256-slot opcode table built at compile time: each slot is bound once
// (binding it twice stops the build), and the slots left unbound receive
// one fallback handler. Internal to this folder.
#pragma once

#include <array>

template <class Handler>
struct OpcodeTable {
    std::array<Handler, 256> handler{};
    std::array<bool, 256> bound{};

    constexpr void bind(int opcode, Handler h)
    {
        if (bound[opcode])
            throw "opcode bound twice";
        bound[opcode] = true;
        handler[opcode] = h;
    }
    constexpr OpcodeTable completed(Handler fallback) const
    {
        OpcodeTable t = *this;
        for (int op = 0; op < 256; ++op)
            if (!t.bound[op])
                t.handler[op] = fallback;
        return t;
    }
};
