// warming_box.cpp: the "Cenário" box.
#include "windows/common/warming_box.h"

#include <QLineEdit>

#include "windows/common/qt_text.h"

WarmingBox::WarmingBox(QWidget* parent) : QComboBox(parent)
{
    // Editable lets a typed number be a scenario, and NoInsert keeps typed texts out of the five
    // listed items.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Each item carries its degrees as data and shows the engine's label for that warming. take
    // compares against the same label when it shows an accepted scenario.
    for (const double celsius : {0.0, 1.0, 2.0, 3.0, 4.0}) addItem(qs(engine::warming_label({celsius})), celsius);
    setAccessibleName(QStringLiteral("Cenário de aquecimento"));
    setToolTip(QStringLiteral(
        "Cenário de sensibilidade: soma os graus escolhidos a toda temperatura estimada (T-Med, T-Max e T-Min de "
        "todos os meses), um aquecimento uniforme, não uma projeção.\n"
        "Escolha hoje, +1 a +4 °C, ou digite de -5 a +10 °C (2,5 ou 2.5) e tecle Enter.\n"
        "Para o Nordeste, Guimarães et al. (2016) projetam cerca de +2,1 °C (RCP4.5) e +4 °C (RCP8.5) em "
        "2079-2099."));
    lineEdit()->setPlaceholderText(QStringLiteral("hoje"));
    lineEdit()->setObjectName(QStringLiteral("warmingEdit"));
    lineEdit()->setAccessibleName(accessibleName());
    // A pick from the list arrives through activated, and Enter or leaving the edit through
    // editingFinished. Both go through take, the one place that parses and checks the text.
    connect(this, &QComboBox::activated, this, [this](int index) { take(itemText(index)); });
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { take(currentText()); });
}

void WarmingBox::setScenario(engine::warming_scenario scenario)
{
    take(qs(engine::warming_label(scenario)));
}

void WarmingBox::take(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Empty text and "hoje" mean today's climate: they become a default warming_parse without
    // calling the parser.
    const engine::warming_parse parsed = trimmed.isEmpty() || trimmed == QLatin1String("hoje")
                                             ? engine::warming_parse{}
                                             : engine::parse_warming(trimmed.toStdString());
    // On a bad text, m_scenario and any listeners keep the last valid scenario. Only the colour
    // and tooltip change until a valid text clears them.
    if (parsed.error) {
        // The scenario stays; the box says why the text is none.
        m_problem =
            QStringLiteral("\"") + trimmed + QStringLiteral("\" ") + qs(engine::warming_error_text(*parsed.error));
        setStyleSheet(QStringLiteral("QComboBox { color: #b00020; }"));
        lineEdit()->setToolTip(m_problem);
        return;
    }
    m_problem.clear();
    setStyleSheet(QString());
    lineEdit()->setToolTip(QString());
    const QString label = qs(engine::warming_label(parsed.scenario));
    // The edit is rewritten to the engine's own label for the parsed scenario, only when it
    // differs, so what was typed shows in one standard form.
    if (currentText() != label) setEditText(label);
    // The same scenario reached again, for example typed in another form, clears any error styling
    // but emits nothing. Listeners recompute only on a real change.
    if (parsed.scenario == m_scenario) return;
    m_scenario = parsed.scenario;
    emit scenarioChanged(m_scenario);
}
