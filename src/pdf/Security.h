#pragma once
// The cipher of the stored layout records: UTF-8 text, PKCS #5 padding,
// two-key triple DES (E-D-E) in CBC with the vector block in front, base64.

#include <string>
#include <string_view>

namespace Security {

// Deciphers one stored record. Text that is not strict base64, cipher text
// shorter than two blocks or not a whole number of blocks, and output that is
// not UTF-8 all give the empty string. Only the first 8 bytes of each key
// count (a shorter key is completed with zero bytes).
std::wstring decrypt(std::wstring_view text, std::string_view key, std::string_view key2);

// The stored form of `text`, with a vector block drawn from rand().
std::wstring encrypt(std::wstring_view text, std::string_view key, std::string_view key2);

// As encrypt, but the vector is derived from the text and the keys, so the
// same record always gives the same stored form (reproducible builds).
std::wstring encryptReproducible(std::wstring_view text, std::string_view key, std::string_view key2);

}  // namespace Security
