/*
 * Builds the modal report of a catalogue import and keeps it in step with the fuzzy check box. The
 * constructor lays out one row per entry of a fixed table, which pairs a caption with a function
 * that reads its number from a preview. setPreview stores a callback, and showPreview calls it
 * with the state of the check box and refreshes the numbers, warnings and buttons from the one
 * result. Until setPreview has been called there is nothing to show, and a toggle does nothing.
 * Nothing here changes the strings: the dialog ends only with accepted or rejected.
 */
#include "translationimportdialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mhs {

namespace {

// Ties a caption to the function that reads its number, so that a new count needs one more entry
// in the table and no change to the layout or to showPreview.
struct CountSetup
{
    // Also the key countText searches by, so it must be unique in the table: the first match wins.
    const char *name; // the caption label's object name
    const char *caption;
    std::size_t (*value)(const TranslationImportPreview &);
};

// The order here is the order of the rows on screen. The lambdas capture nothing, which is what
// lets them convert to the plain function pointers of `value`.
const CountSetup CountSetups[] = {
    {"ChangedLabel",
     "Strings changed:", [](const TranslationImportPreview &p) { return p.changedStrings; }},
    {"TranslatedLabel",
     "Translated strings:", [](const TranslationImportPreview &p) { return p.counts.translated; }},
    {"UntranslatedLabel", "Untranslated strings:",
     [](const TranslationImportPreview &p) { return p.counts.untranslated; }},
    {"FuzzyLabel",
     "Fuzzy entries:", [](const TranslationImportPreview &p) { return p.counts.fuzzy; }},
    {"MovedLabel", "Entries found by their text (moved):",
     [](const TranslationImportPreview &p) { return p.counts.moved; }},
    {"StaleLabel", "Entries that match no string (stale):",
     [](const TranslationImportPreview &p) { return p.counts.stale; }},
    {"ConflictsLabel", "Strings two entries translate differently:",
     [](const TranslationImportPreview &p) { return p.counts.conflicts; }},
    {"UnencodableLabel", "Strings the code page cannot hold:",
     [](const TranslationImportPreview &p) { return p.counts.unencodable; }},
    {"PlaceholdersLabel", "Translations whose placeholders differ:",
     [](const TranslationImportPreview &p) { return p.counts.placeholders; }},
    {"PluralLabel", "Plural entries (skipped):",
     [](const TranslationImportPreview &p) { return p.counts.plural; }},
    {"EmptyLabel", "Entries for the empty text (passed over):",
     [](const TranslationImportPreview &p) { return p.counts.emptySource; }},
};

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Without this QLabel guesses the format, and a text that looks like markup, such as a file
    // name, would be rendered instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *namedButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TranslationImportDialog::TranslationImportDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TranslationImportForm"));
    setWindowTitle(QStringLiteral("Import translation"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    // The catalogue's name: set by the window, no language.
    FileLabel = namedLabel(this, "FileLabel", QString());
    QFont bold = FileLabel->font();
    bold.setBold(true);
    FileLabel->setFont(bold);
    // Wide enough for the title and a long file name.
    FileLabel->setMinimumWidth(360);
    layout->addWidget(FileLabel);
    // Set with the preview, in the interface language: no name, so the language switch
    // leaves it alone.
    LengthWarningLabel = new QLabel(this);
    LengthWarningLabel->setTextFormat(Qt::PlainText);
    LengthWarningLabel->setWordWrap(true);
    layout->addWidget(LengthWarningLabel);

    auto *counts = new QFormLayout;
    counts->setLabelAlignment(Qt::AlignLeft);
    for (const CountSetup &setup : CountSetups) {
        QLabel *caption = namedLabel(this, setup.name, QLatin1String(setup.caption));
        // The numbers have no names: the language switch leaves them alone.
        auto *number = new QLabel(this);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counts->addRow(caption, number);
        // The labels belong to the dialog as their parent; m_rows only points to them.
        m_rows.push_back({caption, number, setup.value});
    }
    layout->addLayout(counts);

    // Applied all the same, as the translator may have meant them; the game may crash on a
    // wrong one, so the strings are named.
    PlaceholdersNoteLabel =
        namedLabel(this, "PlaceholdersNoteLabel",
                   QStringLiteral("These translations are applied all the same: check their "
                                  "placeholders, as a wrong one can crash the game. Strings:"));
    PlaceholdersNoteLabel->setWordWrap(true);
    layout->addWidget(PlaceholdersNoteLabel);
    // Numbers only: no name, so the language switch leaves it alone.
    PlaceholderStringsLabel = new QLabel(this);
    PlaceholderStringsLabel->setTextFormat(Qt::PlainText);
    PlaceholderStringsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(PlaceholderStringsLabel);

    FuzzyCheckBox = new QCheckBox(QStringLiteral("&Include fuzzy entries"), this);
    FuzzyCheckBox->setObjectName(QStringLiteral("FuzzyCheckBox"));
    // `toggled` also fires when code changes the state, so setChecked refreshes the numbers as a
    // click does.
    connect(FuzzyCheckBox, &QCheckBox::toggled, this, [this] { showPreview(); });
    layout->addWidget(FuzzyCheckBox);

    NothingLabel = namedLabel(
        this, "NothingLabel",
        QStringLiteral("Nothing to apply: the catalogue changes no string of the table."));
    NothingLabel->setWordWrap(true);
    layout->addWidget(NothingLabel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ApplyButton = namedButton(this, "ApplyButton", QStringLiteral("&Apply"));
    CancelButton = namedButton(this, "CancelButton", QStringLiteral("Cancel"));
    ApplyButton->setDefault(true);
    // Accepting only closes the dialog with its result; the caller reads includeFuzzy to learn
    // which choice the shown counts were for.
    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ApplyButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so it grows and shrinks as showPreview shows and
    // hides labels, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TranslationImportDialog::setPreview(const QString &fileName, Preview preview)
{
    FileLabel->setText(fileName);
    // The callback is kept after this call and runs again on each toggle, so whatever it refers to
    // must live until the next setPreview or the end of the dialog.
    m_preview = std::move(preview);
    // The dialog can be filled again for another import, so an earlier Apply must not remain as
    // its result.
    setResult(QDialog::Rejected);
    showPreview();
}

bool TranslationImportDialog::includeFuzzy() const
{
    return FuzzyCheckBox->isChecked();
}

QString TranslationImportDialog::countText(const QString &captionName) const
{
    for (const CountRow &row : m_rows) {
        // With 4 fuzzy entries, "FuzzyLabel" matches its row's caption and gives "4".
        if (row.caption->objectName() == captionName)
            return row.number->text();
    }
    return {};
}

void TranslationImportDialog::showPreview()
{
    // Calling an empty std::function throws, and the check box can be toggled before a preview is
    // set.
    if (!m_preview)
        return;
    const TranslationImportPreview preview = m_preview(includeFuzzy());
    for (const CountRow &row : m_rows)
        row.number->setText(QString::number(row.value(preview)));
    const bool placeholders = preview.counts.placeholders > 0;
    PlaceholdersNoteLabel->setVisible(placeholders);
    PlaceholderStringsLabel->setVisible(placeholders);
    PlaceholderStringsLabel->setText(preview.placeholderStrings);
    LengthWarningLabel->setText(preview.lengthWarning);
    LengthWarningLabel->setVisible(!preview.lengthWarning.isEmpty());
    // Decided by changed strings, not translated ones: a catalogue with 200 translations that the
    // table already holds gives 0 here, so Apply is disabled and the note is shown.
    const bool changes = preview.changedStrings > 0;
    NothingLabel->setVisible(!changes);
    ApplyButton->setEnabled(changes);
    // With nothing to apply the one way out is the default; after a warning, Enter does not
    // apply either.
    const bool applyByDefault = changes && preview.lengthWarning.isEmpty();
    (applyByDefault ? ApplyButton : CancelButton)->setDefault(true);
    (applyByDefault ? CancelButton : ApplyButton)->setDefault(false);
}

} // namespace mhs
