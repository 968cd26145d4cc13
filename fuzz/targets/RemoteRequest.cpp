// The remote requests: the input, read as the request server reads a
// connection (Windows-1252), split into its tokens and the rest of the line;
// the command word looked up; every token, the rest and the request itself
// encoded as a reply and stripped of formatting codes for every output kind.
// Then the request runs through the interpreter (ExecuteRemoteRequest) over
// the fixture module "FZ", so that every command's arguments are fuzzed: its
// reply must be 7-bit text within the reply limit. A reply that is not is a
// finding.
#include "core/CodePages.h"
#include "fuzz/FuzzModule.h"
#include "fuzz/FuzzSupport.h"
#include "shell/FServer.h"

#include <cstdio>
#include <cstdlib>

namespace {

void CheckSevenBit(const QString &reply)
{
    for (const QChar c : reply)
        if (c.unicode() < 32 || c.unicode() > 127) {
            std::fprintf(stderr, "fuzz: an encoded reply holds the character %u\n", unsigned(c.unicode()));
            std::abort();
        }
}

void Exercise(const QString &text)
{
    CheckSevenBit(FServer::EncodeReply(text));
    for (int format = fmText; format <= fmChapterVerseClipboard; ++format)
        FServer::RemoveFormattingCodes(text, TFormatType(format));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    FuzzModule::Start();
    return 0;
}

namespace {

// Each input is a new client of an open interpreter.
void Run(const QString &request)
{
    FServer::ResetServerState();
    FServer::ExecuteRemoteRequest(QStringLiteral("OpenServer"));
    const QString reply = FServer::ExecuteRemoteRequest(request);
    CheckSevenBit(reply);
    if (reply.size() > FServer::MaxReplyChars) {
        std::fprintf(stderr, "fuzz: a reply of %lld characters\n", static_cast<long long>(reply.size()));
        std::abort();
    }
    FuzzModule::Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString request = CodePages::Decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                              CodePages::kSystemAnsi);
    FuzzGuard([&] {
        const FServer::TRemoteRequest parsed = FServer::ParseRequest(request);
        const int command = FServer::FindCommand(parsed.Tokens[0]);
        if (command >= FServer::rcCommandCount || FServer::CommandWord(command).isEmpty() != (command < 0))
            std::abort();
        if (parsed.Rest.size() > request.size())
            std::abort();
        for (const QString &token : parsed.Tokens)
            Exercise(token);
        Exercise(parsed.Rest);
        Exercise(request);
    });
    FuzzGuard([&] { Run(request); });
    Fuzz::EndInput();
    return 0;
}
