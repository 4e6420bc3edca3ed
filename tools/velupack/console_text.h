// What velupack prints, made ready for a Windows console, which takes UTF-16 text. velupack
// writes UTF-8, except merge-preview's output: the bytes of a Default.Jss, often Windows-1252.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velu::velupack {

// Appends `bytes` to `out` as UTF-16: each UTF-8 sequence as its character, any other byte as
// its Windows-1252 character (so that a Windows-1252 script stays readable). Unless `final`, a
// UTF-8 sequence cut short at the end is left for the next call, which gets the rest of it.
// Returns how many bytes were taken.
std::size_t DecodeForConsole(std::string_view bytes, bool final, std::u16string& out);

}  // namespace velu::velupack
