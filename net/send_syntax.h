// The send syntaxes a node can be given, and the conversion of one file into
// one of them before it is sent: refusal checks, encoding, a new SOP
// Instance UID for lossy copies and a verification by decoding the copy.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qd::net {

struct SendSyntax
{
    std::string key; // the value of a node's sendSyntax
    std::string uid; // transfer syntax UID
    std::string label;
    bool compressed = false;
    bool lossy = false;
    bool encodable = false; // the system can write this syntax
};

// The fifteen rows in display order, built once per process.
const std::vector<SendSyntax>& sendSyntaxes();

// The row whose key equals key exactly; null for an empty or unknown key.
const SendSyntax* findSendSyntax(const std::string& key);

enum class TranscodeOutcome {
    converted = 0,       // the output was written and verified
    alreadyInSyntax = 1, // the source is stored in the target syntax already
    keptLossy = 2,       // the source is lossy and the row compressed
    failed = 3,          // refused or failed (the note says why)
    noPixelData = 4,     // the source has no Pixel Data
};

// Converts source into output in the row's syntax. The output exists only
// for `converted`; for `failed` the note (when given) holds the reason. Any
// outcome but `converted` means: send the source as stored. Safe to call
// from several threads at once.
TranscodeOutcome transcodeForSend(const std::filesystem::path& source, const SendSyntax& row,
                                  const std::filesystem::path& output, std::string* note = nullptr);

} // namespace qd::net
