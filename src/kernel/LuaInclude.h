#pragma once
// Lua 5.2 and luabind, included the same way everywhere.
// Debian's luabind is built with std::unique_ptr in its interface.
#ifndef LUABIND_USE_CXX11
#define LUABIND_USE_CXX11
#endif
#ifndef BOOST_BIND_GLOBAL_PLACEHOLDERS
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#endif
#include <lua.hpp>
#include <luabind/luabind.hpp>
