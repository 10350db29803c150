#pragma once
// The cloud server's secrets: random player ids, session tokens and recovery codes, their hashes
// as stored, and the constant-time comparison of those hashes. Called by CloudService while it
// handles a request, on any of the HTTP server's worker threads; every function is thread-safe.
//
// Session tokens, identity tokens and recovery codes are stored only as their SHA-256 hashes, so a
// copy of the database does not let anyone sign in or take over an account. A recovery code is
// told in clear only when it is made (and back to the device that just typed it).

#include <string>
#include <string_view>

namespace Kav::Server {

// Lower-case hex of count bytes from OpenSSL's generator. Throws std::runtime_error when the
// generator fails (the caller answers 500 rather than hand out a weak secret).
std::string RandomHex(std::size_t count);

// A new player id: 32 hex characters.
std::string NewPlayerId();

// A new session token: 64 hex characters (256 bits).
std::string NewSessionToken();

// A new recovery code as shown to the player: four groups of four characters of an alphabet
// without look-alikes (no I, L, O, U), 80 bits, for example "7KQ2-M9XD-E4TR-0BWZ".
std::string NewRecoveryCode();

// The recovery code in its canonical form (upper case, separators and spaces removed, O read as
// 0 and I or L as 1), or an empty string when it cannot be a recovery code.
std::string NormaliseRecoveryCode(std::string_view typed);

// A canonical code (as NormaliseRecoveryCode gives it) in the form shown to the player: four
// groups of four joined by dashes.
std::string FormatRecoveryCode(std::string_view canonical);

// Lower-case hex of the SHA-256 of text.
std::string HashSecret(std::string_view text);

// True when a and b are equal, in a time that does not depend on where they differ.
bool SecretsEqual(std::string_view a, std::string_view b);

}  // namespace Kav::Server
