// qt_translation.cpp: Qt's own texts in Brazilian Portuguese.
#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's translation, read from its file the first time Qt asks for one of its texts. At start Qt
// asks only which way the language is written, which for Portuguese is left to right: a run that
// opens none of Qt's dialogs or menus never reads the file, and the start does not wait for it.
class DeferredTranslator final : public QTranslator
{
public:
    DeferredTranslator(QString file, QObject* parent) : QTranslator(parent), m_file(std::move(file)) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        if (qstrcmp(context, "QGuiApplication") == 0 && qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
            return QStringLiteral("LTR");
        if (!m_loaded) {
            m_loaded = true;
            // Checked when installed; should it fail now, Qt's texts simply stay in English.
            (void)m_translation.load(m_file);
        }
        return m_translation.translate(context, sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

private:
    QString m_file;
    mutable bool m_loaded = false;
    mutable QTranslator m_translation;
};

} // namespace

bool installQtTranslation()
{
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm");
    if (!QFileInfo(file).isFile()) return false;
    return QCoreApplication::installTranslator(new DeferredTranslator(file, QCoreApplication::instance()));
}
