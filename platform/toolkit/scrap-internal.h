// The clipboard as the edit fields and the user's side use it. Internal to the toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Replaces the scrap's contents by text, in both text flavours (characters the system script
// lacks become '?' in the 8-bit flavour).
void VQPutTextOnScrap(std::u16string_view text);
// The text a paste inserts: the Unicode flavour when the scrap has one, so that nothing the
// system script lacks is lost, else the 8-bit flavour read in the system script's encoding;
// nothing when the scrap holds no text (or 8-bit text that is not valid in the encoding).
std::optional<std::u16string> VQTextOnScrap();
