#pragma once

#include "languageswitch.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "texttable.h"
#include "translationchecks.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThread;

namespace mhs {

class StringTableModel;

// A string whose source text changed under the translation carried over to it by an update to
// a new version of the source: the source text the translation was made for and the
// translation as carried. The string is marked (TranslationProblem::SourceChanged) while it
// holds that translation; an edit that changes it is the review.
struct SourceChangeMark
{
    int row = 0;
    std::string oldSource;
    std::string carried;
};

// What the translator sees beside the texts: the reference table (read-only, the source
// language, row by row by string number), each string's byte length in the code page in
// force, and the checks of the texts against the reference. The checks of the whole table
// run once on a worker thread over a copy of the texts; an edited text is then checked on its
// own, so typing costs one check. The byte column is computed as the grid paints it, which is
// only for the rows on screen. The reference's strings past the table's end are checked as
// empty texts: a translation that lacks them is marked there.
class TranslatorView : public QObject
{
    Q_OBJECT

public:
    explicit TranslatorView(StringTableModel &model, QObject *parent = nullptr);
    ~TranslatorView() override;

    bool hasReference() const { return m_reference != nullptr; }
    const StringTable *reference() const { return m_reference.get(); }
    const QString &referencePath() const { return m_referencePath; }
    // `codePage` is the one the reference was read with, in which the byte budget measures
    // it (0, UTF-8, for a table of no file).
    void setReference(StringTable table, const QString &path, int codePage = 0);
    int referenceCodePage() const { return m_referenceCodePage; }
    void closeReference();

    // The reference with what belongs to it: the marks of the strings whose source changed.
    struct ReferenceState
    {
        std::shared_ptr<const StringTable> table;
        QString path;
        int codePage = 0;
        std::vector<SourceChangeMark> sourceChanges; // ascending rows
    };
    // Exchanges the reference and its marks with `state`, for a step of the history that
    // also replaces the table: that replacement, a reset of the model, checks the table anew.
    void swapReference(ReferenceState &state);
    const std::vector<SourceChangeMark> &sourceChanges() const { return m_sourceChanges; }
    // The table was replaced by another of no update (a file opened, a new table).
    void clearSourceChanges();
    // The old and the new source text of a marked string, the difference highlighted, as
    // rich text; empty for a string without a mark.
    QString sourceChangeText(int row) const;

    // The code page that the byte column measures in; one that no converter supports leaves
    // the column empty.
    void setCodePage(int codePage);
    // The byte budget check (a text more than twice its reference's bytes), off at first.
    void setByteBudget(bool on);
    bool byteBudget() const { return m_checks.options().byteBudget; }

    // The model's cells of the reference and byte columns, and the number column's mark.
    QVariant cellData(int row, int column, int role) const;
    QVariant numberData(int row, int role) const;
    // The mark beside the number of a string with a problem (the window's style gives it).
    void setMark(const QIcon &mark) { m_mark = mark; }

    // The checks: ready once the first pass over the table is done.
    bool checksReady() const { return m_ready; }
    TranslationProblems problems(int row) const;
    // The next string with a problem after `from` (before it, backwards), going round the
    // end; nothing when no string has one.
    std::optional<int> nextProblem(int from, bool forward) const;

    // "N strings · T translated (P%) · M to check", in the interface language.
    QString countsText() const;
    // The interface texts that no widget shows as they are: the check descriptions, the
    // messages, the lossy save's buttons.
    void appendTexts(QList<TranslatableText> &texts);
    QString text(const char *identifier) const;
    // A message with a count in the form the language gives `n`.
    QString plural(const char *identifier, unsigned long long n) const;

Q_SIGNALS:
    // The counts or the marks changed (a check pass ended, an edit changed a string's
    // problems, the reference came or went).
    void checksChanged();
    // The reference was exchanged (swapReference).
    void referenceSwapped();
    // One string's mark changed after an edit. A notice of the model's header data would
    // make a million-row header measure itself again; the view repaints the one number.
    void markChanged(int row);

private:
    void recheckAll();
    // What a pass over the whole table found.
    struct CheckPass
    {
        std::vector<TranslationProblems> problems;
        std::vector<bool> translated;
    };
    void adoptChecks(CheckPass pass, unsigned generation);
    // One string checked again, its mark and whether it is translated.
    void recheckRow(int row);
    void textsChanged(int first, int last);
    void setProblems(int row, TranslationProblems problems);
    // The checks of one string, its source change mark included.
    TranslationProblems checkRow(int row) const;
    const SourceChangeMark *sourceChangeAt(int row) const;
    bool holdsSourceChange(const SourceChangeMark &mark) const;
    // The marks follow their strings when rows come, go or move.
    void shiftSourceChanges(int first, int count);
    void dropSourceChanges(int first, int last);
    void moveSourceChanges(int first, int last, int destination);
    // The results kept for rows past the table's end that came or went.
    void fitProblemsToRows();
    QString problemsText(TranslationProblems problems) const;
    void stopWorkers();
    // New checks for the options in force; a change of what they measure checks anew.
    void updateCheckOptions();

    StringTableModel &m_model;
    std::shared_ptr<const StringTable> m_reference;
    QString m_referencePath;
    std::optional<StringCodec> m_codec;
    int m_codePage = 0;          // the texts', when a converter supports it; else 0
    int m_referenceCodePage = 0; // the reference's
    TranslationChecks m_checks;
    std::vector<SourceChangeMark> m_sourceChanges; // ascending rows
    std::vector<TranslationProblems> m_problems;
    int m_problemCount = 0;
    std::vector<bool> m_translated; // by row: not empty and not its reference's text
    int m_translatedCount = 0;
    bool m_ready = true;
    unsigned m_generation = 0;
    std::vector<int> m_editedDuringPass;
    bool m_removingStrings = false; // the rows being removed are strings of the table
    int m_countedStrings = 0;       // the table's length when an edit last changed the counts
    std::vector<QThread *> m_workers;
    TextTable m_texts;
    QIcon m_mark;
    mutable std::string m_scratch;
};

} // namespace mhs
