#pragma once

#include "translationimport.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace mhs {

// What applying a catalogue would do to the table shown.
struct TranslationImportPreview
{
    TranslationImportCounts counts;
    std::size_t changedStrings = 0; // strings whose text the import changes
    // The first numbers of the strings whose placeholders differ ("3, 7, …").
    QString placeholderStrings;
    // Why applying may put translations on the wrong strings (a source and a table paired
    // by number that hold different numbers of strings); empty when nothing says so.
    QString lengthWarning;
};

// The report of a catalogue import, shown before anything is applied: the counts for the
// fuzzy choice of the check box, recounted whenever it is toggled. Apply is offered only
// when the import changes a string; otherwise the dialog says that there is nothing to
// apply. Apply is the default unless a warning of the lengths is shown. The check box keeps
// its state from one import to the next.
class TranslationImportDialog : public QDialog
{
    Q_OBJECT

public:
    using Preview = std::function<TranslationImportPreview(bool includeFuzzy)>;

    explicit TranslationImportDialog(QWidget *parent = nullptr);

    // Shows the counts that `preview` gives for the catalogue `fileName`, now and after every
    // toggle of the check box.
    void setPreview(const QString &fileName, Preview preview);

    bool includeFuzzy() const;

    QCheckBox *fuzzyCheckBox() const { return FuzzyCheckBox; }
    QPushButton *applyButton() const { return ApplyButton; }
    QPushButton *cancelButton() const { return CancelButton; }
    QLabel *nothingLabel() const { return NothingLabel; }
    // The warning under the counts that lists the strings whose placeholders differ; hidden
    // when there are none.
    QLabel *placeholdersNoteLabel() const { return PlaceholdersNoteLabel; }
    QLabel *placeholderStringsLabel() const { return PlaceholderStringsLabel; }
    // The preview's length warning above the counts; hidden when it has none.
    QLabel *lengthWarningLabel() const { return LengthWarningLabel; }
    // The number shown beside a count's caption, by the caption's object name
    // ("TranslatedLabel"); empty for an unknown name.
    QString countText(const QString &captionName) const;

private:
    void showPreview();

    Preview m_preview;

    QLabel *FileLabel = nullptr;
    QLabel *LengthWarningLabel = nullptr;
    QCheckBox *FuzzyCheckBox = nullptr;
    QLabel *NothingLabel = nullptr;
    QLabel *PlaceholdersNoteLabel = nullptr;
    QLabel *PlaceholderStringsLabel = nullptr;
    QPushButton *ApplyButton = nullptr;
    QPushButton *CancelButton = nullptr;
    struct CountRow
    {
        QLabel *caption;
        QLabel *number;
        std::size_t (*value)(const TranslationImportPreview &);
    };
    std::vector<CountRow> m_rows;
};

} // namespace mhs
