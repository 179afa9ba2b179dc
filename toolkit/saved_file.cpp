// saved_file.cpp: engine::output_file behind a QIODevice, for what the windows write (the viewer's
// texts, the CSV tables, the PNG pictures).
#include "toolkit/saved_file.h"

#include <QFile>
#include <QIODevice>

#include "engine/files/output_file.h"

namespace {

// A write-only, sequential device whose bytes go to an engine::output_file.
class OutputFileDevice final : public QIODevice
{
public:
    explicit OutputFileDevice(engine::output_file& file) : m_file(file) { open(QIODevice::WriteOnly); }

    bool isSequential() const override { return true; }

    /// What the last failed write said; empty when none failed.
    const QString& problem() const { return m_problem; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        if (!m_problem.isEmpty()) return -1;
        try {
            m_file.write(std::string_view(data, std::size_t(size)));
        } catch (const engine::output_error& e) {
            m_problem = QString::fromStdString(e.reason());
            return -1;
        }
        return size;
    }

private:
    engine::output_file& m_file;
    QString m_problem;
};

} // namespace

QString saveChosenFile(const QString& path, const std::function<bool(QIODevice& file)>& write)
{
    try {
        // The path as the system spells it, so a name that is not valid UTF-8 is kept.
        engine::output_file file(QFile::encodeName(path).toStdString(), engine::output_rule::chosen_in_window);
        OutputFileDevice device(file);
        if (!write(device)) {
            if (!device.problem().isEmpty()) return device.problem();
            return QStringLiteral("não foi possível gravar");
        }
        file.commit();
        return {};
    } catch (const engine::output_error& e) {
        return QString::fromStdString(e.reason());
    }
}

QString saveChosenFile(const QString& path, QByteArrayView bytes)
{
    return saveChosenFile(path,
                          [bytes](QIODevice& file) { return file.write(bytes.data(), bytes.size()) == bytes.size(); });
}
