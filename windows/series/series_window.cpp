// series_window.cpp: the series location window `serie`.
#include "windows/series/series_window.h"

#include <array>
#include <exception>
#include <tuple>
#include <utility>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "engine/core/app_state.h"
#include "engine/core/area_limits.h"
#include "engine/model/series.h"
#include "engine/text/text.h"
#include "toolkit/close_reason.h"
#include "toolkit/main_window_link.h"
#include "toolkit/name_box.h"
#include "toolkit/prompts.h"
#include "toolkit/twips.h"
#include "windows/common/coordinate_text.h"
#include "windows/common/report_failure.h"

namespace {

// Uses area as a zero-based index into series_limits, and at() throws std::out_of_range for an
// area beyond the table instead of reading past it.
const engine::area_limits& limitsOf(int area)
{
    return engine::series_limits.at(static_cast<std::size_t>(area));
}

// Bar units per box unit: the longitude and latitude bars count hundredths, so a bar value of
// -4250 shows as -42.5 in the box, and the altitude bar counts tenths.
constexpr int hundredths = 100;
constexpr int tenths = 10;

const QString messageTitle = QStringLiteral("Ruzerur");

// QString::toStdString gives UTF-8, which is the text form the engine's parsing and
// run_series_estimate receive here.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Sets the label's text in bold, a little smaller where needed so that the longest area name fits
// the label's width whatever the system's font.
void setFittedText(QLabel* label, const QString& text)
{
    // Starts from the parent's font, not the label's, so a second call (the title click) fits
    // afresh instead of shrinking an already shrunk font further.
    QFont font = label->parentWidget()->font();
    font.setBold(true);
    // Shrinks in 0.25 pt steps while the text is wider than the label, stopping at 6 pt even if it
    // still does not fit; a font sized in pixels reports a point size of -1 and is never shrunk.
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > label->width())
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
    label->setText(text);
}

} // namespace

// The window hints give a title bar with no close, minimize or maximize buttons, and
// WA_DeleteOnClose deletes the window once it closes.
SeriesWindow::SeriesWindow(engine::app_state& state, MainWindowLink& link, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state), m_link(link)
{
    setObjectName(QStringLiteral("serie"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ruzerur - 2.0 - Define coordenadas do local"));
    setFixedSize(twips::size(5280, 4890));
    move(twips::point(6330, 1860));
    // Order matters: the widgets must exist before signals are connected, and titulo needs its
    // geometry before loadLimits fits the area name to its width.
    createControls();
    connectSignals();
    loadLimits();
}

void SeriesWindow::createControls()
{
    titulo = new QLabel(this);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setGeometry(twips::rect(120, 120, 4935, 255));
    titulo->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signal, so eventFilter watches titulo's mouse releases and calls
    // titulo_Click.
    titulo->installEventFilter(this);

    m_longitude = createCoordinate(QStringLiteral("Frame1"), QStringLiteral("longitude"), QStringLiteral("texta"), 600,
                                   hundredths);
    m_latitude = createCoordinate(QStringLiteral("Frame2"), QStringLiteral("latitude"), QStringLiteral("textb"), 1560,
                                  hundredths);
    m_altitude =
        createCoordinate(QStringLiteral("Frame3"), QStringLiteral("altitude"), QStringLiteral("textc"), 2520, tenths);
    // The named members point at the same widgets as the Coordinate records: loadLimits uses the
    // frames by name, and Command1_Click passes texta, textb and textc to the engine.
    Frame1 = m_longitude.frame;
    longitude = m_longitude.bar;
    texta = m_longitude.box;
    Frame2 = m_latitude.frame;
    latitude = m_latitude.bar;
    textb = m_latitude.box;
    Frame3 = m_altitude.frame;
    altitude = m_altitude.bar;
    textc = m_altitude.box;

    Frame4 = new QGroupBox(QStringLiteral("Nome da localidade:"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(twips::rect(120, 3480, 4935, 735));
    nome = new QLineEdit(Frame4);
    nome->setObjectName(QStringLiteral("nome"));
    keepNameOnOneLine(nome);
    nome->setGeometry(twips::rect(240, 240, 4455, 360));
    QFont larger = nome->font();
    larger.setPointSizeF(9.75);
    nome->setFont(larger);

    Command1 = new QPushButton(QStringLiteral("Calcular"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(1080, 4320, 1455, 375));
    Command2 = new QPushButton(QStringLiteral("Cancelar"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips::rect(2880, 4320, 1455, 375));
}

SeriesWindow::Coordinate SeriesWindow::createCoordinate(const QString& frameName, const QString& barName,
                                                        const QString& boxName, int top, int unitsPerValue)
{
    // Returned by value, so only pointers are copied; the widgets belong to the window through
    // their Qt parents.
    Coordinate c;
    c.unitsPerValue = unitsPerValue;
    c.frame = new QGroupBox(this);
    c.frame->setObjectName(frameName);
    c.frame->setGeometry(twips::rect(120, top, 4935, 855));
    QFont larger = c.frame->font();
    larger.setPointSizeF(9.75);
    c.frame->setFont(larger);

    c.bar = new QScrollBar(Qt::Horizontal, c.frame);
    c.bar->setObjectName(barName);
    c.bar->setGeometry(twips::rect(240, 360, 3135, 255));
    c.bar->setSingleStep(1);
    c.bar->setPageStep(10);
    // While the thumb is dragged the box keeps its text; the value follows on release.
    c.bar->setTracking(false);

    c.box = new QLineEdit(c.frame);
    c.box->setObjectName(boxName);
    c.box->setGeometry(twips::rect(3720, 360, 975, 285));
    c.box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

// Title, captions and bar ranges of the area selected when the window loads; each bar starts in
// the middle of its range.
void SeriesWindow::loadLimits()
{
    setFittedText(titulo,
                  QString::fromUtf8(engine::area_table.at(static_cast<std::size_t>(m_state.area)).display_name));
    // Same index as the area_table lookup above, so title and ranges describe the same area.
    const engine::area_limits& limits = limitsOf(m_state.area);
    // Each caption is converted from its data and size, so it does not have to end in a null
    // character.
    Frame1->setTitle(QStringLiteral("Longitude -") +
                     QString::fromUtf8(limits.longitude.caption.data(), qsizetype(limits.longitude.caption.size())));
    Frame2->setTitle(QStringLiteral("Latitude:") +
                     QString::fromUtf8(limits.latitude.caption.data(), qsizetype(limits.latitude.caption.size())));
    Frame3->setTitle(QStringLiteral("Altitude:") +
                     QString::fromUtf8(limits.altitude.caption.data(), qsizetype(limits.altitude.caption.size())));
    const std::array<std::pair<const Coordinate*, engine::coordinate_limits>, 3> coordinates{
        {{&m_longitude, limits.longitude}, {&m_latitude, limits.latitude}, {&m_altitude, limits.altitude}}};
    for (const auto& [c, range] : coordinates) {
        c->bar->setRange(range.minimum, range.maximum);
        // Integer division truncates toward zero: a range of -100..55 starts the bar at -22.
        c->bar->setValue((range.minimum + range.maximum) / 2);
        // Written here as well because setValue emits valueChanged only when the value changes,
        // which it may not if the bar already holds the midpoint after setRange.
        writeBox(*c);
    }
}

void SeriesWindow::connectSignals()
{
    for (const Coordinate* c : {&m_longitude, &m_latitude, &m_altitude})
        connect(c->bar, &QScrollBar::valueChanged, this, [this, c] { writeBox(*c); });
    connect(Command1, &QPushButton::clicked, this, &SeriesWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SeriesWindow::Command2_Click);
}

void SeriesWindow::writeBox(const Coordinate& c)
{
    // Scales the bar's integer to box units in double: 1234 hundredths is written as 12.34.
    c.box->setText(coordinateText(static_cast<double>(c.bar->value()) / c.unitsPerValue));
}

SeriesWindow::Check SeriesWindow::check(const Coordinate& c, int minimum, int maximum) const
{
    // An empty optional from parse_number means the text is not a number.
    const auto value = engine::parse_number(utf8(c.box->text()));
    if (!value) return Check::NotANumber;
    // The limits are scaled to box units rather than the typed value to bar units, so a value with
    // more decimals than the bar is compared as typed; with limits -4800..-3500 hundredths, -48.0
    // through -35.0 inclusive pass.
    const bool inside = *value >= static_cast<double>(minimum) / c.unitsPerValue &&
                        *value <= static_cast<double>(maximum) / c.unitsPerValue;
    return inside ? Check::Accepted : Check::OutOfRange;
}

bool SeriesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == titulo && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left release inside the label counts, so pressing on the title and dragging off
        // before releasing does nothing.
        if (mouse->button() == Qt::LeftButton && titulo->rect().contains(mouse->position().toPoint())) titulo_Click();
    }
    // The event is passed on, not consumed.
    return QWidget::eventFilter(watched, event);
}

void SeriesWindow::titulo_Click()
{
    // Replaces the area name with the month number, fitted the same way.
    setFittedText(titulo, QString::number(m_state.month));
}

void SeriesWindow::Command1_Click()
{
    const auto invalid = [this] {
        prompts().message(this, PromptIcon::Exclamation, messageTitle, QStringLiteral("Caractere inválido! "));
    };
    // The ranges are those of the area selected now, which may differ from the one the window was
    // loaded for; longitude, latitude and altitude are checked in that order, each converted just
    // before its own check.
    const engine::area_limits& limits = limitsOf(m_state.area);
    const std::array<std::tuple<const Coordinate*, engine::coordinate_limits, QString>, 3> checks{{
        {&m_longitude, limits.longitude, QStringLiteral("Longitude fora da faixa! ")},
        {&m_latitude, limits.latitude, QStringLiteral("Latitude fora da faixa! ")},
        {&m_altitude, limits.altitude, QStringLiteral("Altitude fora da faixa! ")},
    }};
    // Stops at the first coordinate that fails; an out-of-range box is rewritten from its bar,
    // dropping the typed text, while a non-number keeps its text for editing.
    for (const auto& [c, range, outOfRange] : checks) {
        switch (check(*c, range.minimum, range.maximum)) {
        case Check::Accepted:
            break;
        case Check::NotANumber:
            invalid();
            return;
        case Check::OutOfRange:
            prompts().message(this, PromptIcon::Exclamation, messageTitle, outOfRange);
            writeBox(*c);
            return;
        }
    }
    // The engine gets the box texts, not the bar values, so precision typed beyond the bar's units
    // reaches it; the callback lets it show the report.
    try {
        engine::run_series_estimate(m_state, utf8(texta->text()), utf8(textb->text()), utf8(textc->text()),
                                    utf8(nome->text()), [this] { m_link.showReport(); });
    } catch (const engine::data_error& error) {
        // A report that could not be written is not the user's typing: say which file and why.
        if (const auto text = reportWriteFailureText(error))
            prompts().message(this, PromptIcon::Exclamation, messageTitle, *text);
        else
            invalid();
        return;
    } catch (const std::exception&) {
        invalid();
        return;
    }
    // Reached only when no exception was thrown; the window then closes and deletes itself.
    close();
}

void SeriesWindow::Command2_Click()
{
    // close() only schedules deletion, so m_link can still be used in this call.
    close();
    m_link.centerMainWindow();
}

void SeriesWindow::closeEvent(QCloseEvent* event)
{
    // No close box: a close forced through the window system is taken as "Cancelar".
    if (closeReason(event) == CloseReason::WindowSystem) m_link.centerMainWindow();
    // The base handler accepts the event, so the window closes.
    QWidget::closeEvent(event);
}
