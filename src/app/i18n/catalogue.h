#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace mhs {

// One gettext message catalogue: a text catalogue (.po, or a .pot template with empty
// translations) or a compiled one (.mo). A window text is looked up by its identifier, the
// lower-case path such as "tstringsform.newmenuitem.caption", which a text catalogue carries
// as its "#:" reference or its msgctxt and a compiled one as its msgctxt; failing that by its
// English text (the msgid); failing both, the English text stays. Fuzzy and empty
// translations count as none, so a template translates nothing and restores English. A plural
// message gives its first form to translate() and all of them to translatePlural(); the rule
// that picks one for a number is the header's Plural-Forms.
class Catalogue
{
public:
    // Reads a catalogue by its extension (".mo" compiled, anything else text). Gives nothing
    // when the file cannot be read or is not a catalogue; *error then says why.
    static std::optional<Catalogue> load(const QString &path, QString *error = nullptr);
    // The compiled form from its bytes; nothing when they are not a valid catalogue.
    static std::optional<Catalogue> fromMoData(const QByteArray &bytes, QString *error = nullptr);

    QString translate(const QString &identifier, const QString &english) const;
    // The translated forms of a plural message, found as translate() finds a message; empty
    // when the catalogue translates none.
    QStringList translatePlural(const QString &identifier, const QString &english) const;
    // The header's Plural-Forms ("nplurals=2; plural=(n > 1);"), empty when it has none.
    const QString &pluralForms() const { return m_pluralForms; }

private:
    static std::optional<Catalogue> fromPoFile(const QString &path, QString *error);
    void add(const QString &context, const QStringList &references, const QString &msgid,
             const QStringList &forms, bool plural);
    void readHeader(const QString &header);

    QHash<QString, QString> m_byIdentifier;
    QHash<QString, QString> m_byMsgid;
    QHash<QString, QStringList> m_pluralByIdentifier;
    QHash<QString, QStringList> m_pluralByMsgid;
    QString m_pluralForms;
};

} // namespace mhs
