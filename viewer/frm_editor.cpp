// frm_editor.cpp: the report viewer, a small text editor that shows reports and other text files.
#include "viewer/frm_editor.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "engine/files/folders.h"
#include "engine/text/errors.h"
#include "toolkit/fonts.h"
#include "toolkit/prompts.h"
#include "toolkit/twips.h"
#include "viewer/csv_export.h"
#include "viewer/text_files.h"
#include "viewer/text_loader.h"

namespace {

const QString designCaption = QStringLiteral("Ruzerur");
const QString reportCaption = QStringLiteral("Ruzerur - 2.0 - Relatório: ");
const QString fileCaption = QStringLiteral("Ruzerur: ");
const QString unnamed = QStringLiteral("Sem Nome");
const QString loadingCaption = QStringLiteral("Ruzerur: carregando %1... %2%");
const QString fileFilter =
    QStringLiteral("Todos os arquivos (*.*)|*.*|Arquivos de texto (*.txt)|*.txt|Arquivos de lote (*.bat)|*.bat");
// After the name in the caption of a file that is not text (TextFormat::notText).
const QString notTextNotice = QStringLiteral(" (não é texto: somente leitura, salvo como foi lido)");
constexpr int textFilesFilter = 2;
const QString sizeMenuCaption = QStringLiteral("&Tamanho da fonte");
constexpr int designTextSize = 10;

const std::array<QString, 5> colorNames{QStringLiteral("Vermelho"), QStringLiteral("Verde"), QStringLiteral("Azul"),
                                        QStringLiteral("Preto"), QStringLiteral("Branco")};
const std::array<QColor, 5> colors{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(0, 0, 0),
                                   QColor(255, 255, 255)};
const std::array<QString, 3> sizeNames{QStringLiteral("08"), QStringLiteral("10"), QStringLiteral("12")};
constexpr std::array<int, 3> sizes{8, 10, 12};

QString arrayName(const char* name, int index)
{
    return QLatin1String(name) + QLatin1Char('_') + QString::number(index);
}

// A menu caption shows "&" as an access key; a file name shows it as it is.
QString escapedForMenu(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

bool isCtrl(const QKeyEvent* key, Qt::Key k)
{
    return key->keyCombination() == QKeyCombination(Qt::ControlModifier, k);
}

} // namespace

frmEditor::frmEditor(engine::app_state& state, std::function<void()> centerMainWindow, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_centerMainWindow(std::move(centerMainWindow))
{
    setObjectName(QStringLiteral("frmEditor"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(designCaption);
    createControls();
    createMenus();
    connectSignals();
    Form_Load();
}

void frmEditor::createControls()
{
    txtEdit = new QPlainTextEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEdit->installEventFilter(this);
    // The text box fills the whole client area, also when the window is resized.
    setCentralWidget(txtEdit);
}

void frmEditor::createMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    const std::array<QString, 5> fileCaptions{QStringLiteral("&Novo"), QStringLiteral("A&brir"),
                                              QStringLiteral("Salvar &como..."), QString(), QStringLiteral("Sai&r")};
    for (int i = 0; i < int(mnuFileItem.size()); ++i) {
        mnuFileItem[i] = i == 3 ? mnuFile->addSeparator() : mnuFile->addAction(fileCaptions[i]);
        mnuFileItem[i]->setObjectName(arrayName("mnuFileItem", i));
    }
    // After "Salvar &como...": the estimates of the run shown, as a table.
    mnuExportCsv = new QAction(QStringLiteral("&Exportar CSV..."), mnuFile);
    mnuExportCsv->setObjectName(QStringLiteral("mnuExportCsv"));
    mnuExportCsv->setEnabled(false);
    mnuFile->insertAction(mnuFileItem[3], mnuExportCsv);
    QAction* recentSeparator = mnuFile->addSeparator();
    recentSeparator->setObjectName(arrayName("mnuFileArray", 0));
    recentSeparator->setVisible(false);
    mnuFileArray[0] = recentSeparator;

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Editar"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    const std::array<QString, 3> editCaptions{QStringLiteral("Corte"), QStringLiteral("Copiar"),
                                              QStringLiteral("Colar")};
    const std::array<QKeySequence, 3> editKeys{QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
                                               QKeySequence(Qt::CTRL | Qt::Key_V)};
    for (int i = 0; i < int(mnuEditItem.size()); ++i) {
        mnuEditItem[i] = mnuEdit->addAction(editCaptions[i]);
        mnuEditItem[i]->setObjectName(arrayName("mnuEditItem", i));
        mnuEditItem[i]->setShortcut(editKeys[i]);
    }

    mnuSettings = menuBar()->addMenu(QStringLiteral("&Opções"));
    mnuSettings->setObjectName(QStringLiteral("mnuSettings"));
    mnuSettingsItem[0] = mnuSettings->addMenu(QStringLiteral("&Cores"));
    mnuSettingsItem[1] = mnuSettings->addMenu(sizeMenuCaption);
    mnuColorsItem[0] = mnuSettingsItem[0]->addMenu(QStringLiteral("Cor de fundo"));
    mnuColorsItem[1] = mnuSettingsItem[0]->addMenu(QStringLiteral("Cor da fonte"));
    for (int i = 0; i < 2; ++i) {
        mnuSettingsItem[i]->setObjectName(arrayName("mnuSettingsItem", i));
        mnuColorsItem[i]->setObjectName(arrayName("mnuColorsItem", i));
    }
    for (int i = 0; i < int(colorNames.size()); ++i) {
        mnuBackColorItem[i] = mnuColorsItem[0]->addAction(colorNames[i]);
        mnuBackColorItem[i]->setObjectName(arrayName("mnuBackColorItem", i));
        mnuForeColorItem[i] = mnuColorsItem[1]->addAction(colorNames[i]);
        mnuForeColorItem[i]->setObjectName(arrayName("mnuForeColorItem", i));
    }
    for (int i = 0; i < int(sizeNames.size()); ++i) {
        mnuFontSizesItem[i] = mnuSettingsItem[1]->addAction(sizeNames[i]);
        mnuFontSizesItem[i]->setObjectName(arrayName("mnuFontSizesItem", i));
        mnuFontSizesItem[i]->setCheckable(true);
        mnuFontSizesItem[i]->setChecked(sizes[i] == designTextSize);
    }

    sair = menuBar()->addAction(QStringLiteral("&Sair"));
    sair->setObjectName(QStringLiteral("sair"));
}

void frmEditor::connectSignals()
{
    for (int i = 0; i < int(mnuFileItem.size()); ++i)
        connect(mnuFileItem[i], &QAction::triggered, this, [this, i] { mnuFileItem_Click(i); });
    connect(mnuExportCsv, &QAction::triggered, this, &frmEditor::mnuExportCsv_Click);
    connect(mnuEdit, &QMenu::aboutToShow, this, &frmEditor::mnuEdit_Click);
    for (int i = 0; i < int(mnuEditItem.size()); ++i)
        connect(mnuEditItem[i], &QAction::triggered, this, [this, i] { mnuEditItem_Click(i); });
    for (int i = 0; i < int(colorNames.size()); ++i) {
        connect(mnuBackColorItem[i], &QAction::triggered, this, [this, i] { mnuBackColorItem_Click(i); });
        connect(mnuForeColorItem[i], &QAction::triggered, this, [this, i] { mnuForeColorItem_Click(i); });
    }
    for (int i = 0; i < int(mnuFontSizesItem.size()); ++i)
        connect(mnuFontSizesItem[i], &QAction::triggered, this, [this, i] { mnuFontSizesItem_Click(i); });
    connect(sair, &QAction::triggered, this, &frmEditor::sair_Click);
}

void frmEditor::Form_Load()
{
    // The viewer is the one place that sets the working directory: a recent entry "dados.txt"
    // is found there. Set by path, so a folder name that is not valid UTF-8 is kept.
    std::error_code ignored;
    std::filesystem::current_path(m_state.report_dir, ignored);
    txtEdit->move(0, 0);
    const QSize client = twips::size(8535, 5115);
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    centerOnScreen();
    setTextSize(designTextSize);
}

void frmEditor::centerOnScreen()
{
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where) return;
    const QRect area = where->geometry();
    const QSize outer = frameGeometry().size();
    const int top = area.height() / 2 - outer.height() / 2;
    const int left = area.width() / 2 - outer.width() / 2;
    move(area.left() + left, area.top() + top);
}

void frmEditor::setTextSize(int points)
{
    txtEdit->setFont(classicFont(points, true));
}

void frmEditor::loadReport()
{
    const QString name = QString::fromUtf8(engine::report_file_name.data(), qsizetype(engine::report_file_name.size()));
    m_state.viewer.current_file = name.toStdString();
    const std::filesystem::path path = engine::report_file_path(m_state);
    // Read by its path as the system spells it, so a report folder whose name is not valid UTF-8
    // is found; a report is never large enough for the piecewise loading of other files.
    std::optional<ViewerText> report = readViewerText(path);
    if (!report)
        throw engine::data_error(engine::data_problem::unreadable, path,
                                 path.string() + ": não foi possível ler o relatório");
    setViewerText(txtEdit, std::move(report->text));
    setFormat(report->format, std::move(report->asRead));
    add_recent_entry(name);
    setWindowTitle(reportCaption + name);
    // Taken now: a later run, another area chosen or another file opened does not change it.
    setExportable(m_state.last_report == engine::report_kind::monthly
                      ? std::optional(engine::snapshot_monthly_run(m_state))
                      : std::nullopt);
}

bool frmEditor::readIntoTextBox(const QString& path, const QString& name)
{
    if (QFileInfo(path).size() < largeTextFileSize) {
        std::optional<ViewerText> file = readViewerText(path);
        if (!file) return false;
        setViewerText(txtEdit, std::move(file->text));
        setFormat(file->format, std::move(file->asRead));
        return true;
    }
    // A large file takes a while: the wait cursor and the caption say that it is loading, and the
    // caption is put back before the caller sets its own.
    const QString caption = windowTitle();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto progress = [&](int percent) {
        setWindowTitle(loadingCaption.arg(name).arg(percent));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress(0);
    const std::optional<TextFormat> format = loadLargeTextFile(txtEdit, path, progress);
    QGuiApplication::restoreOverrideCursor();
    setWindowTitle(caption);
    if (!format) return false;
    QByteArray asRead;
    if (format->notText) {
        // Kept to be saved as they are; read again whole, as they are not text to be read in pieces.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        asRead = file.readAll();
        if (file.error() != QFileDevice::NoError) return false;
    }
    setFormat(*format, std::move(asRead));
    return true;
}

void frmEditor::setFormat(const TextFormat& format, QByteArray asRead)
{
    m_textFormat = format;
    m_asRead = std::move(asRead);
    // A file that is not text is shown, not edited: its bytes would not come back the same.
    txtEdit->setReadOnly(format.notText);
}

void frmEditor::open_in_viewer(const QString& name)
{
    if (windowTitle() == fileCaption + name || windowTitle() == fileCaption + name + notTextNotice) return;
    if (!readIntoTextBox(name, name)) {
        prompts().message(this, PromptIcon::Exclamation, designCaption, QStringLiteral("Erro tentando abrir arquivo"));
        return;
    }
    add_recent_entry(name);
    setWindowTitle(fileCaption + name + (m_textFormat.notText ? notTextNotice : QString()));
    setExportable(std::nullopt);
}

void frmEditor::save_viewer_text(const QString& name)
{
    if (QFileInfo::exists(name) && !prompts().askYesNo(this, QString(), QStringLiteral("Sobrepões arquivo?"))) return;
    // Paragraph by paragraph, so that a large text is not copied whole; a file that is not text
    // as it was read.
    const bool saved = m_textFormat.notText ? writeViewerBytes(name, m_asRead)
                                            : writeViewerText(name, documentLines(txtEdit->document()), m_textFormat);
    if (!saved)
        prompts().message(this, PromptIcon::Exclamation, QString(),
                          QStringLiteral("Erro tentando fechar arquivo, tente novamente."));
}

void frmEditor::add_recent_entry(const QString& name)
{
    // The count is a 16-bit number kept for the whole run; at its end no more entries are added.
    if (m_state.viewer.recent_count == std::numeric_limits<std::int16_t>::max()) return;
    mnuFileArray[0]->setVisible(true);
    ++m_state.viewer.recent_count;
    const int index = m_state.viewer.recent_count;
    QAction* entry = mnuFile->addAction(escapedForMenu(name));
    entry->setObjectName(arrayName("mnuFileArray", index));
    entry->setData(name);
    entry->setVisible(true);
    mnuFileArray[index] = entry;
    connect(entry, &QAction::triggered, this, [this, index] { mnuFileArray_Click(index); });
}

void frmEditor::mnuFileItem_Click(int index)
{
    if (m_centerMainWindow) m_centerMainWindow();
    switch (index) {
    case 0:
        setViewerText(txtEdit, QString());
        setFormat(TextFormat{}, {});
        m_state.viewer.current_file = unnamed.toStdString();
        setWindowTitle(fileCaption + unnamed);
        setExportable(std::nullopt);
        break;
    case 1: {
        const QString chosen = prompts().openFileName(this, fileFilter, textFilesFilter);
        if (chosen.isEmpty()) return; // cancelled
        m_state.viewer.current_file = chosen.toStdString();
        open_in_viewer(chosen);
        break;
    }
    case 2: {
        const QString chosen = prompts().saveFileName(this, fileFilter, textFilesFilter);
        if (chosen.isEmpty()) return; // cancelled
        m_state.viewer.current_file = chosen.toStdString();
        save_viewer_text(chosen);
        break;
    }
    case 4:
        close();
        break;
    default:
        break;
    }
}

void frmEditor::mnuFileArray_Click(int index)
{
    const auto entry = mnuFileArray.find(index);
    if (entry != mnuFileArray.end()) open_in_viewer(entry->second->data().toString());
}

void frmEditor::setExportable(std::optional<engine::monthly_run_estimates> run)
{
    m_exportable = std::move(run);
    mnuExportCsv->setEnabled(m_exportable.has_value());
}

void frmEditor::mnuExportCsv_Click()
{
    if (m_exportable) exportRunCsv(this, *m_exportable, m_state.app_dir);
}

void frmEditor::mnuEdit_Click()
{
    const bool selected = txtEdit->textCursor().hasSelection();
    const bool editable = !txtEdit->isReadOnly();
    mnuEditItem[0]->setEnabled(selected && editable);
    mnuEditItem[1]->setEnabled(selected);
    mnuEditItem[2]->setEnabled(editable);
}

void frmEditor::mnuEditItem_Click(int index)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QTextCursor cursor = txtEdit->textCursor();
    switch (index) {
    case 0:
    case 1: {
        QString selected = cursor.selectedText();
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        if (hasGroupedLines(txtEdit->document()))
            selected.replace(QChar::LineSeparator, QLatin1Char('\n')); // between the lines of a large file
        clipboard->clear();
        clipboard->setText(selected);
        // A text shown read-only is not cut, only copied (the shortcut works on a disabled item's state).
        if (index == 0 && !txtEdit->isReadOnly()) cursor.removeSelectedText();
        break;
    }
    case 2:
        if (txtEdit->isReadOnly()) return;
        // With no text on the clipboard this inserts nothing and so deletes the selection.
        cursor.insertText(clipboard->text());
        break;
    default:
        return;
    }
    txtEdit->setTextCursor(cursor);
}

void frmEditor::setTextColor(int role, int index)
{
    QPalette palette = txtEdit->palette();
    palette.setColor(static_cast<QPalette::ColorRole>(role), colors[static_cast<std::size_t>(index)]);
    txtEdit->setPalette(palette);
}

void frmEditor::mnuBackColorItem_Click(int index)
{
    setTextColor(QPalette::Base, index);
}

void frmEditor::mnuForeColorItem_Click(int index)
{
    setTextColor(QPalette::Text, index);
}

void frmEditor::mnuFontSizesItem_Click(int index)
{
    setTextSize(sizes[static_cast<std::size_t>(index)]);
    for (int i = 0; i < int(mnuFontSizesItem.size()); ++i) mnuFontSizesItem[i]->setChecked(i == index);
    QMenu* sizeMenu = mnuSettingsItem[1];
    sizeMenu->setTitle(sizeMenu->title().left(10) + QLatin1Char(' ') + mnuFontSizesItem[index]->text());
}

void frmEditor::sair_Click()
{
    close();
    if (m_centerMainWindow) m_centerMainWindow();
}

bool frmEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+X, Ctrl+C and Ctrl+V belong to the Edit menu: the text box gives them up, and when
    // the menu item is disabled the key does nothing.
    if (watched == txtEdit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isCtrl(key, Qt::Key_X) || isCtrl(key, Qt::Key_C) || isCtrl(key, Qt::Key_V)) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
