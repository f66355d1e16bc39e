/*
 * Tests joke-file reading through TLogoComposer::RefreshTexts and through PickJoke, on a fixture
 * whose root stands in for c:\. The cases cover each file format, a missing file, random drawing
 * with a fixed RandSeed, line endings split across the reader's 64 KiB chunks, and memory and time
 * for huge files measured in a child process by MeasureInChild. A final case checks that each joke
 * file shipped from COMPOSER_JOKES_DIR gives a joke and a description.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "composer/joke_file.h"
#include "composer/logo_composer.h"
#include "composer_test_support.h"
#include "host/testing/resource_use.h"
#include "classlib/system.h"
#include "win32/testing/machine_root.h"

namespace {

class JokeFileTest : public MachineRootTest {
 protected:
  // Writes c:\joke.txt and returns what RefreshTexts makes of it, as question | answer.
  std::string Refresh(std::initializer_list<std::string> Lines) {
    // The test sets the defaults DQ and DA, so a file that yields nothing shows up as "DQ | DA".
    WriteLines(root.DriveC() / "joke.txt", Lines);
    TLogoComposer composer;
    composer.State.laJokeFile = "c:\\joke.txt";
    composer.State.edFirst = "DQ";
    composer.State.edLast = "DA";
    composer.RefreshTexts();
    return composer.QuestionText() + " | " + composer.AnswerText();
  }
};

TEST_F(JokeFileTest, EachFormatGivesItsTexts) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> lines;
    const char* expected;
  };
  // Several cases show the rules. Single format: the description, or DQ, becomes the question.
  // Q&A: answers are joined with CR LF, so the empty "A: " adds a trailing one. ML: the block's
  // first line is the question. A lowercase "q:", "Q:" with no space, or a leading blank is not a
  // question.
  const Case cases[] = {
      {"single with comment and empty line",
       {"[Header]", "Description=Desc", "Format=SINGLE", "[Data]", "; note", "", "Only joke"},
       "Desc | Only joke"},
      {"single without description", {"[Header]", "Format=single", "[Data]", "", "Only joke", ";x"}, "DQ | Only joke"},
      {"q&a with two answers",
       {"[Header]", "Format=Q&A", "[Data]", "Q: Why?", "A: One", "A: Two", "A: "},
       "Why? | One\r\nTwo\r\n"},
      {"q&a answered by the description",
       {"[Header]", "Description=Desc", "Format=Q&A", "[Data]", "Q: Why?", "B: no"},
       "Why? | Desc"},
      {"q&a without description", {"[Header]", "Format=Q&A", "[Data]", "Q: Why?"}, "DQ | Why?"},
      {"q&a only false questions",
       {"[Header]", "Format=Q&A", "[Data]", "q: lower", "Q:nospace", " Q: blank"},
       "DQ | DA"},
      {"ml one line",
       {"[Header]", "Description=Desc", "Format=ML", "[DATA]", "x", "<start>", "Line", "<End>"},
       "Desc | Line"},
      {"ml three lines",
       {"[Header]", "Format=Ml", "[data]", "<START>", "<END>", "; two", "three", "<END>"},
       "<END> | ; two\r\nthree"},
      {"ml block left open", {"[Header]", "Format=ML", "[Data]", "<START>", "a", "b"}, "a | b"},
      {"ml start on the last line", {"[Header]", "Format=ML", "[Data]", "<START>"}, "DQ | DA"},
      {"ml start behind a blank", {"[Header]", "Format=ML", "[Data]", " <START>", "a", "b"}, "DQ | DA"},
      {"single without usable lines",
       {"[Header]", "Description=Desc", "Format=SINGLE", "[Data]", "", ";c", ""},
       "DQ | DA"},
      {"single with nothing after data", {"[Header]", "Format=SINGLE", "[Data]"}, "DQ | DA"},
      {"no format", {"[Header]", "Description=Desc", "[Data]", "joke"}, "DQ | DA"},
      {"unknown format", {"[Header]", "Format=LIMERICK", "[Data]", "joke"}, "DQ | DA"},
      {"no data line", {"[Header]", "Format=SINGLE", "joke"}, "DQ | DA"},
  };
  // Each case's name is printed when it fails.
  for (const Case& c : cases) EXPECT_EQ(Refresh(c.lines), c.expected) << c.name;
}

TEST_F(JokeFileTest, MissingFileKeepsTheDefaults) {
  TLogoComposer composer;
  composer.State.laJokeFile = "c:\\none.txt";
  composer.RefreshTexts();
  // With no file, the composer's built-in texts remain; DQ and DA are not set in this test.
  EXPECT_EQ(composer.QuestionText(), "This is the default question");
  EXPECT_EQ(composer.AnswerText(), "This is the default answer");
}

TEST_F(JokeFileTest, PickJokeKeepsPrefixesWhenAskedAndDrawsEveryJoke) {
  WriteLines(root.DriveC() / "qa.txt",
             {"[Header]", "Format=Q&A", "[Data]", "Q: One?", "Q: Two?", "A: yes", "Q: Three?"});
  TStringList lines;
  std::set<std::string> seen;
  // The fixed seed makes the 200 draws repeat exactly. A question with no answer line following it
  // is paired with "A: " plus the description.
  RandSeed = 12345;
  for (int i = 0; i < 200; ++i) {
    PickJoke("c:\\qa.txt", &lines, false, "Desc");
    ASSERT_GE(lines.Count(), 2);
    seen.insert(lines.Get(0) + "/" + lines.Get(1));
  }
  // All three questions must come up within the 200 draws.
  EXPECT_EQ(seen, (std::set<std::string>{"Q: One?/A: Desc", "Q: Two?/A: yes", "Q: Three?/A: Desc"}));
}

// The lines of a file split as the class library's string list splits a text.
std::vector<std::string> StringListLines(const std::string& FileName) {
  TStringList file;
  file.LoadFromFile(FileName);
  std::vector<std::string> lines;
  for (int i = 0; i < file.Count(); ++i) lines.push_back(file.Get(i));
  return lines;
}

void WriteText(const std::filesystem::path& File, const std::string& Text) {
  // Binary mode keeps CR and LF exactly as written.
  std::ofstream(File, std::ios::binary) << Text;
}

TEST_F(JokeFileTest, LinesEndAsTheStringListEndsThem) {
  // CR, LF, CR LF and LF CR endings, and a CR LF after the question that falls across the reader's
  // 64 KiB chunks, behind a long line that is no question.
  constexpr std::size_t kChunk = 65536;
  const std::string head = "[Header]\r\nFormat=Q&A\n[Data]\r";
  const std::string question = "Q: q";
  // The filler is sized so that head, filler, CR and question take kChunk - 1 bytes. That puts the
  // question's CR as the first chunk's last byte and its LF as the next chunk's first byte.
  const std::string filler(kChunk - 1 - head.size() - 1 - question.size(), 'f');
  const std::string text = head + filler + "\r" + question + "\r\nA: one\n\rA: two\rA: 3\r\n";
  WriteText(root.DriveC() / "endings.txt", text);
  ASSERT_EQ(text.find("\r\nA: one"), kChunk - 1);
  const std::vector<std::string> all = StringListLines("c:\\endings.txt");
  TStringList lines;
  PickJoke("c:\\endings.txt", &lines, false, "");
  ASSERT_EQ(lines.Count(), 2);  // the empty line between LF and CR ends the answer
  EXPECT_EQ(lines.Get(0), all[4]);
  EXPECT_EQ(lines.Get(1), "A: one");
  EXPECT_EQ(all[6], "");
}

TEST_F(JokeFileTest, SingleLinesAreDrawnAsFromTheWholeListOfLines) {
  WriteLines(root.DriveC() / "single.txt",
             {"[Header]", "Format=SINGLE", "[Data]", "", "one", ";c", "", "two", "", "", "three", ";d"});
  const std::vector<std::string> all = StringListLines("c:\\single.txt");
  // Index 3 is the first line after "[Data]".
  const int first = 3;
  for (int seed = 1; seed <= 40; ++seed) {
    RandSeed = seed;
    std::string expected;
    // Repeats PickJoke's draw: a random index from 3 upward, redrawn until the line is neither
    // empty nor a comment.
    do expected = all[static_cast<std::size_t>(first + Random(static_cast<int>(all.size()) - first))];
    while (expected.empty() || expected[0] == ';');
    // Resetting the seed makes PickJoke draw the same sequence as the loop above.
    RandSeed = seed;
    TStringList lines;
    PickJoke("c:\\single.txt", &lines, true, "");
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Get(0), expected) << "seed " << seed;
  }
}

// What RefreshTexts and ComposeLogo make of c:\huge.txt: the answer's length, or "crashed".
ResourceUse ComposeHugeJoke() {
  return MeasureInChild([] {
    TLogoComposer composer;
    composer.State.laJokeFile = "c:\\huge.txt";
    composer.RefreshTexts();
    composer.ComposeLogo();
    return std::to_string(composer.AnswerText().size());
  });
}

// Appends whole pieces until at least the requested bytes are present, so the result can run up to
// one piece over. The reserve avoids regrowing the string.
std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

TEST_F(JokeFileTest, HugeFilesAreReadAndDrawnInLittleMoreThanTheJokeTakes) {
  // The single line is 50 MiB, and each multi-line text is at least 48 MiB.
  constexpr std::size_t kLine = 50u << 20;
  constexpr std::size_t kMany = 48u << 20;
  constexpr double kBudgetMiB = 256;
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"one 50 MB line", "[Header]\r\nFormat=SINGLE\r\n[Data]\r\n" + std::string(kLine, 'j') + "\r\n"},
      {"48 MB of short lines",
       "[Header]\r\nFormat=SINGLE\r\n[Data]\r\n" + Repeated("a short joke\r\n;\r\n\r\n", kMany)},
      {"48 MB of answers", "[Header]\r\nFormat=Q&A\r\n[Data]\r\nQ: why\r\n" + Repeated("A: \r\n", kMany)},
      {"48 MB in a block", "[Header]\r\nFormat=ML\r\n[Data]\r\n<START>\r\n" + Repeated("x\r\n", kMany)},
  };
  for (const Case& c : cases) {
    WriteText(root.DriveC() / "huge.txt", c.text);
    const ResourceUse use = ComposeHugeJoke();
    ASSERT_NE(use.Outcome, "crashed") << c.name;
    // The kept answer is capped at kMaxJokeBytes whatever the file holds.
    EXPECT_LE(std::stoul(use.Outcome), kMaxJokeBytes) << c.name;
    // Peak memory must stay under 256 MiB, even though the files themselves are about 48 to 50
    // MiB.
    EXPECT_LT(use.PeakMiB, kBudgetMiB) << c.name;
    std::printf("%s: %.2f s, %.0f MiB\n", c.name, use.Seconds, use.PeakMiB);
  }
}

// A paragraph far longer than the box shows costs about what one of the longest joke kept does,
// measured in the same run: the rest is neither read nor laid out.
TEST_F(JokeFileTest, AParagraphFarLongerThanAJokeCostsWhatTheLongestJokeDoes) {
  // A paragraph 16 times the kept size must take less than three times as long as one of exactly
  // the kept size.
  constexpr std::size_t kParagraph = 16 * kMaxJokeBytes;
  constexpr double kSlack = 3;
  std::vector<ResourceUse> uses;
  for (const std::size_t bytes : {kMaxJokeBytes, kParagraph}) {
    // The text is trimmed to exactly the requested number of bytes.
    const std::string words = Repeated("words of a joke ", bytes).substr(0, bytes);
    WriteText(root.DriveC() / "huge.txt", "[Header]\r\nFormat=SINGLE\r\n[Data]\r\n" + words + "\r\n");
    uses.push_back(ComposeHugeJoke());
    // Both runs keep exactly kMaxJokeBytes of answer.
    EXPECT_EQ(uses.back().Outcome, std::to_string(kMaxJokeBytes)) << bytes;
  }
  EXPECT_LT(uses[1].Seconds, kSlack * uses[0].Seconds) << "against " << uses[0].Seconds << " s";
}

}  // namespace

namespace {

TEST_F(JokeFileTest, ShippedJokeFilesEachGiveAJoke) {
  for (const char* name : {"one-liners.txt", "questions.txt", "stories.txt"}) {
    const std::filesystem::path shipped = std::filesystem::path(COMPOSER_JOKES_DIR) / name;
    ASSERT_TRUE(std::filesystem::exists(shipped)) << name;
    std::filesystem::copy_file(shipped, root.DriveC() / name);
    TStringList lines;
    PickJoke(std::string("c:\\") + name, &lines, true, ReadJokeDescription(std::string("c:\\") + name));
    EXPECT_GE(lines.Count(), 1) << name;
    EXPECT_FALSE(ReadJokeDescription(std::string("c:\\") + name).empty()) << name;
  }
}

}  // namespace
