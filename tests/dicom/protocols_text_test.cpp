// The stored hanging-protocol text: reading, writing, unread lines kept and
// the built-in protocols.
#include "dicom/protocols/hanging_protocol.h"

#include <gtest/gtest.h>

namespace {

using qd::dicom::HangingProtocol;
using qd::dicom::HangingScreen;
using qd::dicom::readHangingProtocols;
using qd::dicom::splitText;
using qd::dicom::writeHangingProtocols;

TEST(ProtocolsText, SplitTextKeepsEmptyChunks)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> chunks;
    };
    const Case cases[] = {
        {"", {}}, {"a;b;", {"a", "b", ""}}, {";", {"", ""}}, {"a;;b", {"a", "", "b"}}, {"abc", {"abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitText(c.text, ';'), c.chunks) << c.text;
}

TEST(ProtocolsText, RoundTripKeepsEveryField)
{
    HangingProtocol p;
    p.name = "Crânio pós-contraste";
    p.modality = "MR";
    p.studyWords = "@rm:cranio|ENCÉFALO";
    p.rows = 2;
    p.cols = 3;
    p.frameTerms = {"SAG T1", "", "@rm:ax t2 fs|AX T2", "@pos"};
    p.screens = {HangingScreen{1, 2, {"@rm:ax dwi balto", "ADC"}}, HangingScreen{3, 4, {"x"}}};
    p.opensIn = "nada";
    p.enabled = false;
    p.computeOnOpen = true;
    p.closedSeries = {"AX T2 FS", "LOCALIZER"};
    HangingProtocol plain;
    plain.name = "Simples";
    const std::vector<HangingProtocol> list{p, plain};
    const std::string text = writeHangingProtocols(list);
    EXPECT_EQ(text.substr(text.find("Simples")), "Simples\t\t\t1\t1\t\n");
    EXPECT_NE(text.find("\t#tela=nada\t#ligado=0\t#calcular=1\t#semabrir=AX T2 FS;LOCALIZER\n"),
              std::string::npos);
    EXPECT_EQ(readHangingProtocols(text), list);
    EXPECT_TRUE(writeHangingProtocols({}).empty());
}

TEST(ProtocolsText, ReaderClampsSkipsAndMerges)
{
    const std::string text = "Um\tMR\t\t5\t0\tSAG\n"                   // clamped to 3 × 1
                             "\n"                                      // empty line
                             "Dois\tMR\t\tx2\t2\tA\n"                  // no leading digit
                             "\tMR\t\t1\t1\tA\n"                       // empty name
                             "Tres\tCT\t\t 2abc\t-3\t;\r\n"            // blanks, trailing text, CRLF
                             "Quatro\tMR\t\t1\t1\t#k=v\n"              // six fields: terms, not state
                             "Cinco\tMR\t\t1\t1\tA\t2\t2\t#ligado=0\n" // state field ends the screen
                             "Seis\tMR\t\t1\t1\tA\t#ligado=sim\t#calcular=2\t#x=1\n"
                             "Sete\tMR\t\t1\t1\tA\t#semabrir=K;;K\t#tela=esq\t#semabrir=J\t#tela=dir\n"
                             "Oito\tMR\t\t1\t1\tA\t99999999999\t1\tB\n"; // number out of range
    const auto list = readHangingProtocols(text);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].name, "Um");
    EXPECT_EQ(list[0].rows, 3);
    EXPECT_EQ(list[0].cols, 1);
    EXPECT_EQ(list[0].frameTerms, std::vector<std::string>{"SAG"});
    EXPECT_EQ(list[1].name, "Tres");
    EXPECT_EQ(list[1].rows, 2);
    EXPECT_EQ(list[1].cols, 1);
    EXPECT_EQ(list[1].frameTerms, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(list[2].frameTerms, std::vector<std::string>{"#k=v"});
    EXPECT_TRUE(list[3].screens.empty());
    EXPECT_FALSE(list[3].enabled);
    EXPECT_TRUE(list[4].enabled);
    EXPECT_FALSE(list[4].computeOnOpen);
    // Taken from the end: the right-hand field is read first.
    EXPECT_EQ(list[5].closedSeries, (std::vector<std::string>{"J", "K"}));
    EXPECT_EQ(list[5].opensIn, "esq"); // the field further left wins
}

TEST(ProtocolsText, UnreadLinesSurviveTheNextSave)
{
    const std::string text = "Bom\tMR\t\t1\t1\tA\n"
                             "Quebrado\tMR\t\tdois\t1\tA\n"
                             "curto\tMR\n"
                             "\n"
                             "Outro\tCT\t\t1\t2\tA;B\n";
    auto stored = qd::dicom::readHangingProtocolText(text);
    ASSERT_EQ(stored.protocols.size(), 2u);
    EXPECT_EQ(stored.unreadLines, (std::vector<std::string>{"Quebrado\tMR\t\tdois\t1\tA", "curto\tMR"}));
    const std::string message = qd::dicom::unreadLinesMessage(stored);
    EXPECT_NE(message.find("2 linhas dos protocolos não puderam ser lidas"), std::string::npos);
    EXPECT_NE(message.find("Quebrado MR  dois 1 A"), std::string::npos);
    // An editor changes the list and saves: the unread lines are still there.
    stored.protocols.erase(stored.protocols.begin());
    const std::string saved = qd::dicom::writeHangingProtocolText(stored);
    EXPECT_EQ(saved, "Outro\tCT\t\t1\t2\tA;B\nQuebrado\tMR\t\tdois\t1\tA\ncurto\tMR\n");
    EXPECT_EQ(qd::dicom::readHangingProtocolText(saved).unreadLines, stored.unreadLines);
    EXPECT_TRUE(qd::dicom::unreadLinesMessage(qd::dicom::readHangingProtocolText("A\t\t\t1\t1\t\n")).empty());
}

TEST(ProtocolsText, TabsAndLineBreaksInFieldsCannotSplitALine)
{
    HangingProtocol p;
    p.name = "Nome\tcom tab";
    p.modality = "MR";
    p.frameTerms = {"SAG\nT1"};
    const auto back = readHangingProtocols(writeHangingProtocols({p}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "Nome com tab");
    EXPECT_EQ(back[0].frameTerms, std::vector<std::string>{"SAG T1"});
}

TEST(ProtocolsText, BuiltInProtocols)
{
    const auto builtins = qd::dicom::builtinHangingProtocols();
    ASSERT_EQ(builtins.size(), 3u);
    EXPECT_EQ(builtins[0].name, "RM - planos");
    EXPECT_EQ(builtins[0].frameTerms, (std::vector<std::string>{"SAG", "COR", "AX|TRA"}));
    EXPECT_EQ(builtins[1].name, "RX - duas incidências");
    EXPECT_EQ(builtins[1].modality, "CR|DX");
    EXPECT_EQ(builtins[2].name, "Mamografia");
    EXPECT_EQ(builtins[2].frameTerms, (std::vector<std::string>{"@rcc|", "@lcc|", "@rmlo|", "@lmlo|"}));
    const std::string text = writeHangingProtocols(builtins);
    EXPECT_NE(text.find("RX - duas incidências\tCR|DX\t\t1\t2\t;\n"), std::string::npos);
    EXPECT_EQ(readHangingProtocols(text), builtins);
}

} // namespace
