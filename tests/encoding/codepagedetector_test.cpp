#include "codepagedetector.h"
#include "detectioncorpus.h"
#include "stringcodec.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace mhs {
namespace {

const CodePageDetector &detector()
{
    return CodePageDetector::instance();
}

const CodePageCandidate *candidate(const CodePageDetection &detection, int codePage)
{
    for (const CodePageCandidate &c : detection.candidates) {
        if (c.codePage == codePage)
            return &c;
    }
    return nullptr;
}

std::string encoded(int codePage, const std::string &text)
{
    return StringCodec(codePage).encode(text);
}

// Whole files of 100 and 2,000 strings: the code page they were written in reads them as the
// first candidate does, with a clear margin. (Some pages read a text the same: German in 437
// and 850, Danish in 850 and 865; the first of those is then the one preferred.)
TEST(CodePageDetectorCorpus, WholeFilesRankTheirCodePageFirst)
{
    for (const int page : CodePageDetector::codePages()) {
        for (const std::string &language : corpusLanguages(page)) {
            for (const std::size_t count : {std::size_t(100), std::size_t(2000)}) {
                SCOPED_TRACE(std::to_string(page) + " " + language + " " + std::to_string(count));
                const DetectionSample sample = detectionSample(page, language, count);
                const CodePageDetection detection =
                    detector().detectStringsData(stringsData(sample), page);
                ASSERT_FALSE(detection.asciiOnly);
                EXPECT_EQ(detection.top()->codePage, page);
                EXPECT_TRUE(detection.isClear()) << "margin " << detection.top()->margin;
            }
        }
    }
}

// Single strings holding a letter outside ASCII: the share read right, per candidate. A
// clear decision is almost never wrong.
TEST(CodePageDetectorCorpus, SingleStrings)
{
    std::printf("code page  strings  right  clear  clear but wrong\n");
    for (const int page : CodePageDetector::codePages()) {
        std::size_t total = 0, right = 0, clear = 0, clearWrong = 0;
        for (const std::string &language : corpusLanguages(page)) {
            const DetectionSample sample = detectionSample(page, language, 300, 7);
            for (std::size_t i = 0; i < sample.strings.size(); ++i) {
                if (!hasNonAsciiLetter(sample, i))
                    continue;
                const CodePageDetection detection = detector().detect({sample.strings[i]});
                ++total;
                right += detection.readsAsTop(page);
                clear += detection.isClear();
                clearWrong += detection.isClear() && !detection.readsAsTop(page);
            }
        }
        std::printf("%9d  %7zu  %4.1f%%  %4.1f%%  %zu\n", page, total, 100.0 * right / total,
                    100.0 * clear / total, clearWrong);
        SCOPED_TRACE(page);
        EXPECT_GE(right, total * 85 / 100);
        EXPECT_LE(clearWrong, total / 100);
    }
}

TEST(CodePageDetector, AsciiOnlyIsReportedAsSuchAndNeverGuessed)
{
    const CodePageDetection detection =
        detector().detectStringsData(std::string("New game\0Load %s\0Quit\0", 23));
    EXPECT_TRUE(detection.asciiOnly);
    EXPECT_TRUE(detection.candidates.empty());
    EXPECT_FALSE(detection.isClear());
    EXPECT_TRUE(detector().detectStringsData({}).asciiOnly);
}

TEST(CodePageDetector, Utf8IsACandidateOnlyWhenValid)
{
    const std::string text = "Сохранить игру\0Загрузить\0";
    EXPECT_EQ(detector().detectStringsData(text).top()->codePage, 65001);
    // One byte that no UTF-8 sequence allows takes it out.
    const CodePageDetection invalid = detector().detectStringsData(text + "\xFF");
    EXPECT_EQ(candidate(invalid, 65001), nullptr);
    EXPECT_NE(candidate(invalid, 1251), nullptr);
}

TEST(CodePageDetector, ReadingsThatGiveTheSameTextShareTheirPlace)
{
    // German holds no letter that 437 and 850 place differently.
    const std::string bytes =
        encoded(850, "Größe und Stärke") + '\0' + encoded(850, "Schlüssel für die Tür");
    for (const int preferred : {850, 437}) {
        const CodePageDetection detection = detector().detectStringsData(bytes, preferred);
        EXPECT_EQ(detection.top()->codePage, preferred);
        EXPECT_TRUE(detection.readsAsTop(437));
        EXPECT_TRUE(detection.readsAsTop(850));
        EXPECT_FALSE(detection.readsAsTop(1252));
        // The margin is to the first reading that differs.
        const CodePageCandidate *next = detection.runnerUp();
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(detection.readsAsTop(next->codePage));
        EXPECT_DOUBLE_EQ(detection.top()->margin, detection.top()->score - next->score);
    }
}

// Each cost lowers a reading's score by at least its amount: the same letters with and
// without the bytes that carry the cost.
TEST(CodePageDetector, CostsOfBytesThatAreNoLetters)
{
    struct Case
    {
        const char *what;
        int codePage;
        std::string plain, marked;
        double cost; // nats, at least
    };
    const Case cases[] = {
        {"box drawing", 850, "Caf\x82", "Caf\x82 \xC9\xCD\xBB", 3 * 15.5},
        {"control bytes", 1252, "Caf\xE9", "Caf\xE9 \x01\x02", 2 * 13.5},
        {"undefined bytes", 1253, "\xE1\xE2\xE3", "\xE1\xE2\xE3 \xD2\xFF", 2 * 17.5},
        {"undefined in the Russian encoding", -1, "\xA6\xD9\xDB", "\xA6\xD9\xDB \x80", 17.5},
        {"two scripts in one word", 1251, "\xEC\xE8\xF0 mir", "\xEC\xE8\xF0mir", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CodePageDetection plainDetection = detector().detect({c.plain});
        const CodePageDetection markedDetection = detector().detect({c.marked});
        const CodePageCandidate *plain = candidate(plainDetection, c.codePage);
        const CodePageCandidate *marked = candidate(markedDetection, c.codePage);
        ASSERT_TRUE(plain && marked);
        EXPECT_LE(marked->score, plain->score - c.cost);
    }
}

TEST(CodePageDetector, GameEncodingsByTheirOwnTables)
{
    // The Russian encoding writes look-alike letters as ASCII: НОС is "HOC" there.
    const std::string russian = encoded(-1, "Хорошо, но нет") + '\0' + encoded(-1, "Меч короля");
    EXPECT_EQ(russian.find('\x80'), std::string::npos);
    EXPECT_EQ(detector().detectStringsData(russian).top()->codePage, -1);
    // The Korean encoding's own pairs: 에 and 점 as 0xCA 0x52 and 0xCA 0x54.
    const std::string korean = encoded(949, "상점에 가요") + '\0' + encoded(949, "점수에");
    EXPECT_NE(korean.find("\xCA\x52"), std::string::npos);
    EXPECT_EQ(detector().detectStringsData(korean).top()->codePage, 949);
    // Polish letters at the Central European encoding's bytes 0xEE to 0xFD, not 1250's.
    const std::string polish = encoded(852, "Zażółć gęślą jaźń") + '\0' + encoded(852, "Łódź");
    const CodePageDetection detection = detector().detectStringsData(polish);
    EXPECT_EQ(detection.top()->codePage, 852);
    EXPECT_EQ(detection.top()->language, "pl");
}

TEST(CodePageDetector, ALargeFileIsScoredOnABoundedPart)
{
    const DetectionSample sample = detectionSample(1251, "ru", 30000);
    const CodePageDetection detection = detector().detectStringsData(stringsData(sample));
    EXPECT_LT(detection.scoredStrings, detection.nonAsciiStrings);
    EXPECT_GT(detection.scoredStrings, 1000u);
    EXPECT_EQ(detection.top()->codePage, 1251);
}

TEST(CodePageDetector, Labels)
{
    EXPECT_EQ(codePageLabel(1251), "Cyrillic (Windows 1251)");
    EXPECT_EQ(codePageLabel(850), "Western European (850)");
    EXPECT_EQ(codePageLabel(-1), "Russian (-1)");
    EXPECT_EQ(codePageLabel(1258), "Code page 1258");
    EXPECT_EQ(codePageNumberLabel(866), "DOS 866");
    EXPECT_EQ(codePageNumberLabel(65001), "UTF-8");
    EXPECT_EQ(codePageNumberLabel(1258), "1258");
    for (const int page : CodePageDetector::codePages())
        EXPECT_NE(codePageName(page).rfind("Code page", 0), 0u) << page;
}

} // namespace
} // namespace mhs
