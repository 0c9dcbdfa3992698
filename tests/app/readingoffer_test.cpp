// When the window offers another reading of a strings data file: the rules, without a window.
#include "readingoffer.h"

#include "readingsamples.h"
#include "stringcodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mhs {
namespace {

using Texts = std::vector<std::string>;

const Texts &Russian = test::RussianSample;
const Texts &Polish = test::PolishSample;
const Texts &Korean = test::KoreanSample;
const Texts &French = test::FrenchSample;

std::string stringsData(const Texts &texts, int codePage)
{
    const StringCodec codec(codePage);
    std::string bytes;
    for (const std::string &text : texts)
        bytes += codec.encode(text) + '\0';
    return bytes;
}

class ReadingOfferTest : public ::testing::Test
{
protected:
    std::string file(const std::string &name, const std::string &bytes)
    {
        const QString path = m_dir.filePath(QString::fromStdString(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), qint64(bytes.size()));
        return QFile::encodeName(path).toStdString();
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(ReadingOfferTest, OfferedOnlyForANamelessFileThatClearlyReadsOtherwise)
{
    const std::string cyrillic = stringsData(Russian, 1251);
    struct Case
    {
        const char *name;
        std::string bytes;
        int inForce;
        std::optional<int> suggested;
    } cases[] = {
        {"menu.dat", cyrillic, 850, 1251},
        {"menu.dat", stringsData(Polish, 852), 850, 852},
        {"menu.dat", stringsData(Russian, -1), 850, -1},
        {"menu.dat", stringsData(Korean, 949), 850, 949},
        {"menu.dat", stringsData(Russian, 65001), 850, 65001},
        // The file reads as the code page in force already; 0 and 65001 give the same text.
        {"menu.dat", cyrillic, 1251, std::nullopt},
        {"menu.dat", stringsData(French, 850), 850, std::nullopt},
        {"menu.dat", stringsData(Russian, 65001), 0, std::nullopt},
        // The name's language code sets the code page, whatever the bytes say.
        {"gtext_rus.dat", cyrillic, -1, std::nullopt},
        {"gtext_kor.dat", cyrillic, 949, std::nullopt},
        // Nothing to tell apart, or too little to be sure of.
        {"menu.dat", std::string("New game\0Quit\0", 14), 850, std::nullopt},
        {"menu.dat", std::string("Caf\xE9\0", 5), 850, std::nullopt},
        // Not a strings data file.
        {"menu.txt", cyrillic, 850, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<ReadingOffer> offer =
            ReadingOffer::forFile(file(c.name, c.bytes), c.inForce);
        SCOPED_TRACE(std::string(c.name) + " read as " + std::to_string(c.inForce));
        ASSERT_EQ(offer.has_value(), c.suggested.has_value()) << (offer ? offer->suggested : 0);
        if (!offer)
            continue;
        EXPECT_EQ(offer->suggested, *c.suggested);
        EXPECT_EQ(offer->inForce, c.inForce);
    }
}

TEST_F(ReadingOfferTest, ComparesTheReadingInForceTheSuggestedAndTheNextOne)
{
    Texts many;
    for (int i = 0; i < 12; ++i)
        many.push_back(Russian[std::size_t(i) % Russian.size()] + " " + std::to_string(i));
    many.insert(many.begin() + 1, "ASCII only");
    const auto offer = ReadingOffer::forFile(file("menu.dat", stringsData(many, 1251)), 850);
    ASSERT_TRUE(offer);
    ASSERT_EQ(offer->readings.size(), 3u);
    EXPECT_EQ(offer->readings[0], 850);
    EXPECT_EQ(offer->readings[1], 1251);
    // A third reading, which gives a text of its own.
    const auto differs = [&](std::size_t other) {
        return std::any_of(
            offer->strings.begin(), offer->strings.end(),
            [&](const StringReadings &s) { return s.readings[2] != s.readings[other]; });
    };
    // The first strings the two read differently, by their numbers, in every reading; the
    // ASCII string reads the same in all and is passed over.
    ASSERT_EQ(offer->strings.size(), ReadingOffer::ComparedStrings);
    EXPECT_EQ(offer->strings[0].number, 0u);
    EXPECT_EQ(offer->strings[1].number, 2u);
    ASSERT_EQ(offer->strings[1].readings.size(), 3u);
    EXPECT_TRUE(differs(0) && differs(1)) << offer->readings[2];
    EXPECT_EQ(offer->strings[1].readings[1], many[2]);
    EXPECT_EQ(offer->strings[1].readings[0],
              StringCodec(850).decode(StringCodec(1251).encode(many[2])));
}

} // namespace
} // namespace mhs
