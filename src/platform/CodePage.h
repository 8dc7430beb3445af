#pragma once
// The program's 8-bit code page is Windows-1251: files, records, socket
// messages and server replies hold these bytes, windows hold QString.
#include <QString>
#include <string>
#include <string_view>

namespace CodePage {

// Bytes of the code page to Unicode; every byte maps (0x98 to U+FFFD).
QString ToUnicode(std::string_view bytes);
// Unicode to bytes of the code page; characters it lacks become '?'.
std::string FromUnicode(const QString& text);
// One character each way.
char16_t ByteToChar(unsigned char b);
// Returns false when the code page has no byte for the character.
bool CharToByte(char16_t c, unsigned char& out);

} // namespace CodePage
