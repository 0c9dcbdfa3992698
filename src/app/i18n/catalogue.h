#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace mhs {

// One gettext message catalogue: a text catalogue (.po, or a .pot template with empty
// translations) or a compiled one (.mo). A window text is looked up by its identifier, the
// lower-case path such as "tstringsform.newmenuitem.caption", which a text catalogue carries
// as its "#:" reference or its msgctxt and a compiled one as its msgctxt; failing that by its
// English text (the msgid); failing both, the English text stays. Fuzzy and empty
// translations count as none, so a template translates nothing and restores English.
class Catalogue
{
public:
    // Reads a catalogue by its extension (".mo" compiled, anything else text). Gives nothing
    // when the file cannot be read or is not a catalogue; *error then says why.
    static std::optional<Catalogue> load(const QString &path, QString *error = nullptr);
    // The compiled form from its bytes; nothing when they are not a valid catalogue.
    static std::optional<Catalogue> fromMoData(const QByteArray &bytes, QString *error = nullptr);

    QString translate(const QString &identifier, const QString &english) const;

private:
    static std::optional<Catalogue> fromPoFile(const QString &path, QString *error);
    void add(const QString &context, const QStringList &references, const QString &msgid,
             const QString &msgstr);

    QHash<QString, QString> m_byIdentifier;
    QHash<QString, QString> m_byMsgid;
};

} // namespace mhs
