// The grid model over the string table: derived numbers, byte-keeping edits and row signals.
#include "stringtablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace mhs {
namespace {

using Texts = std::vector<std::string>;

class StringTableModelTest : public ::testing::Test
{
protected:
    StringTableModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

    void setTexts(Texts texts) { model.replaceTable(StringTable(std::move(texts))); }
    Texts texts() const { return model.table().texts(); }
};

TEST_F(StringTableModelTest, StartsAsTheDefaultTableWithDerivedNumbers)
{
    EXPECT_EQ(model.rowCount(), 886);
    // The text, and the translator view's read-only reference and byte columns.
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("0"));
    EXPECT_EQ(model.headerData(885, Qt::Vertical).toString(), QStringLiteral("885"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Text"));
    EXPECT_TRUE(
        model.flags(model.index(3, StringTableModel::TextColumn)).testFlag(Qt::ItemIsEditable));
    for (const int fact : {StringTableModel::ReferenceColumn, StringTableModel::BytesColumn}) {
        EXPECT_EQ(model.flags(model.index(3, fact)), Qt::NoItemFlags);
        EXPECT_FALSE(model.data(model.index(3, fact)).isValid()); // no translator view
    }
}

TEST_F(StringTableModelTest, ReplacingTheTableIsOneReset)
{
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    StringTable table(Texts{"a", "b", "c"});
    table.setTextTitle("Translation");
    model.replaceTable(std::move(table));
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Translation"));
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("2"));
}

// The column title belongs to the table (a CSV save writes it); the interface language sets it.
TEST_F(StringTableModelTest, TextColumnTitleCanBeSet)
{
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    EXPECT_TRUE(model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Texte")));
    EXPECT_EQ(model.table().textTitle(), "Texte");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Texte"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(model.setHeaderData(0, Qt::Vertical, QStringLiteral("7")));
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("0"));
}

// Undo and redo exchange the texts: the step then holds the ones the table had, byte for
// byte, and the views hear of the whole range once.
TEST_F(StringTableModelTest, ExchangedTextsAreOneNotice)
{
    const std::string invalid = "\xFF"
                                "abc\xE2\x82";
    setTexts({"a", invalid, "c", "d", "e"});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    std::vector<StringChange> changes{{1, "B"}, {3, "D"}};
    model.swapTexts(changes);
    EXPECT_EQ(texts(), (Texts{"a", "B", "c", "D", "e"}));
    EXPECT_EQ(changes[0].text, invalid);
    EXPECT_EQ(changes[1].text, "d");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);
    // The byte column follows its text.
    EXPECT_EQ(changed[0][1].toModelIndex().column(), StringTableModel::ColumnCount - 1);

    model.swapTexts(changes);
    EXPECT_EQ(texts(), (Texts{"a", invalid, "c", "d", "e"}));
    std::vector<StringChange> none;
    model.swapTexts(none);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(StringTableModelTest, RowOperationsKeepTheTableInStep)
{
    setTexts({"s0", "s1", "s2", "s3", "s4"});
    struct Case
    {
        const char *name;
        std::function<bool()> operation;
        bool done;
        Texts after;
    } cases[] = {
        {"insert at start",
         [&] { return model.insertRows(0, 1); },
         true,
         {"", "s0", "s1", "s2", "s3", "s4"}},
        {"insert two at end",
         [&] { return model.insertRows(5, 2); },
         true,
         {"s0", "s1", "s2", "s3", "s4", "", ""}},
        {"insert past end",
         [&] { return model.insertRows(6, 1); },
         false,
         {"s0", "s1", "s2", "s3", "s4"}},
        {"remove middle", [&] { return model.removeRows(2, 1); }, true, {"s0", "s1", "s3", "s4"}},
        {"remove past end",
         [&] { return model.removeRows(4, 2); },
         false,
         {"s0", "s1", "s2", "s3", "s4"}},
        {"move down",
         [&] { return model.moveRows({}, 1, 1, {}, 4); },
         true,
         {"s0", "s2", "s3", "s1", "s4"}},
        {"move up",
         [&] { return model.moveRows({}, 4, 1, {}, 0); },
         true,
         {"s4", "s0", "s1", "s2", "s3"}},
        {"move two down",
         [&] { return model.moveRows({}, 0, 2, {}, 5); },
         true,
         {"s2", "s3", "s4", "s0", "s1"}},
        {"move two up",
         [&] { return model.moveRows({}, 3, 2, {}, 1); },
         true,
         {"s0", "s3", "s4", "s1", "s2"}},
        {"move onto itself",
         [&] { return model.moveRows({}, 2, 1, {}, 3); },
         false,
         {"s0", "s1", "s2", "s3", "s4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setTexts({"s0", "s1", "s2", "s3", "s4"});
        EXPECT_EQ(c.operation(), c.done);
        EXPECT_EQ(texts(), c.after);
    }
}

TEST_F(StringTableModelTest, MovedRowsTakeTheirIndexesAlong)
{
    setTexts({"s0", "s1", "s2", "s3"});
    QPersistentModelIndex moved = model.index(3, 0);
    QPersistentModelIndex shifted = model.index(1, 0);
    ASSERT_TRUE(model.moveRows({}, 3, 1, {}, 1));
    EXPECT_EQ(moved.row(), 1);
    EXPECT_EQ(shifted.row(), 2);
    EXPECT_EQ(moved.data().toString(), QStringLiteral("s3"));
}

// A longer reference adds rows past the table's end: empty, editable, no strings of the table
// until text is stored in one. The tester checks every signal sequence on the way.
TEST_F(StringTableModelTest, RowsPastTheEndFollowTheReferenceAndTheTable)
{
    setTexts({"a", "b"});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setReferenceLength(5);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.stringCount(), 2);
    EXPECT_TRUE(model.isPastEnd(2));
    EXPECT_EQ(model.data(model.index(4, 0)).toString(), QString());
    EXPECT_EQ(model.headerData(4, Qt::Vertical).toString(), QStringLiteral("4"));
    EXPECT_TRUE(model.flags(model.index(4, 0)).testFlag(Qt::ItemIsEditable));

    // The table reaches such a row when it gets a text.
    model.resizeTable(4);
    std::vector<StringChange> typed{{3, "d"}};
    model.swapTexts(typed);
    EXPECT_EQ(texts(), (Texts{"a", "b", "", "d"}));
    EXPECT_EQ(model.rowCount(), 5);
    model.resizeTable(2);
    EXPECT_EQ(texts(), (Texts{"a", "b"}));
    EXPECT_EQ(model.rowCount(), 5);

    // Row operations serve the table's strings; the rows past the end only fill the rest.
    EXPECT_TRUE(model.insertRows(1, 1));
    EXPECT_EQ(texts(), (Texts{"a", "", "b"}));
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_FALSE(model.insertRows(4, 1));
    EXPECT_FALSE(model.removeRows(3, 1));
    EXPECT_FALSE(model.moveRows({}, 4, 1, {}, 0));
    EXPECT_FALSE(model.moveRows({}, 0, 1, {}, 5));
    EXPECT_TRUE(model.removeRows(0, 2));
    EXPECT_EQ(texts(), (Texts{"b"}));
    EXPECT_EQ(model.rowCount(), 5);
    // Past the reference's end the table grows and shrinks by whole rows.
    model.resizeTable(7);
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_FALSE(model.isPastEnd(6));
    model.resizeTable(1);
    EXPECT_EQ(model.rowCount(), 5);

    // A new table keeps to the reference; a shorter one leaves no rows past a longer table.
    setTexts({"x", "y", "z"});
    EXPECT_EQ(model.rowCount(), 5);
    model.setReferenceLength(2);
    EXPECT_EQ(model.rowCount(), 3);
    model.setReferenceLength(0);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(texts(), (Texts{"x", "y", "z"}));
}

} // namespace
} // namespace mhs
