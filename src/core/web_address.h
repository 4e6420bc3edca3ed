// Which texts from a package or from the network may be handed to the system's default action.
// That action would also run a program or open a share, so only web and mail addresses pass.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velu::core {

// The address to open, or nullopt when `text` is not an http://, https:// or mailto: address
// (scheme in any case). A text starting with "www." is opened as "https://" + text. Spaces around
// it are dropped; an address holding a blank, a control character (C0, DEL or C1), a
// bidirectional control, a line or paragraph separator, or bytes that are not UTF-8 is refused.
std::optional<std::string> SafeWebAddress(std::string_view text);

}  // namespace velu::core
