#include "forms/frmparsearch.h"

#include "catalogue/parametersearch.h"
#include "catalogue/typesearch.h"
#include "forms/dialoghosts.h"
#include "forms/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace tavik {

namespace {

// A spin field for whole numbers that also takes a typed fraction and rounds
// it to the nearest whole number, a half to the even neighbour.
class WholeNumberSpinBox final : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &) const override
    {
        const QString text = input.trimmed();
        if (text.isEmpty())
            return QValidator::Intermediate;
        bool ok = false;
        const double value = normalised(text).toDouble(&ok);
        if (!ok) {
            // A number still being typed, such as "12." or ".".
            const bool partial = text == QLatin1String(".") || text == QLatin1String(",") ||
                                 text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(','));
            return partial ? QValidator::Intermediate : QValidator::Invalid;
        }
        if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ||
            text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            return QValidator::Invalid;
        const double rounded = std::nearbyint(value);
        return rounded >= minimum() && rounded <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }

    // A number past the field's range (typed over its limit) becomes the
    // limit itself instead of falling back to the last valid value.
    void fixup(QString &input) const override
    {
        bool ok = false;
        const double value = std::nearbyint(normalised(input.trimmed()).toDouble(&ok));
        if (!ok)
            return;
        if (value > maximum())
            input = textFromValue(maximum());
        else if (value < minimum())
            input = textFromValue(minimum());
    }

    int valueFromText(const QString &text) const override
    {
        // The default rounding mode rounds a half to the even neighbour.
        return static_cast<int>(std::nearbyint(normalised(text.trimmed()).toDouble()));
    }

private:
    static QString normalised(QString text) { return text.replace(QLatin1Char(','), QLatin1Char('.')); }
};

// The criterion lists hold the decoded title as text and the title's bytes,
// as the table has them, as data.
QByteArray titleOf(const QComboBox *list)
{
    return list->currentData().toByteArray();
}

} // namespace

TForm3::TForm3(ParameterSearchHost &host, QWidget *parent)
    : ProgramDialog(host.texts(), parent, "Form3", {504, 184})
    , host_(host)
{
    createComponents();
}

void TForm3::createComponents()
{
    addFrame("Bevel1", QFrame::Panel, QFrame::Raised, {8, 8, 488, 128});
    const char *const labelNames[] = {"Label1", "Label2", "Label3", "Label4"};
    const int labelLefts[] = {40, 168, 256, 349};
    for (std::size_t i = 0; i < labels_.size(); ++i)
        labels_[i] = addLabel(labelNames[i], {labelLefts[i], 24});

    // The lines' places: the list, the two fields (the maximum field a little
    // lower on the lower lines) and the switch.
    struct LinePlace
    {
        int list;
        int maximum;
        int check;
    };
    constexpr LinePlace Places[] = {{43, 43, 0}, {72, 74, 75}, {101, 103, 103}};
    const auto numberField = [this](int number, QRect geometry) {
        QSpinBox *s = new WholeNumberSpinBox(this);
        s->setObjectName(QStringLiteral("SpinEdit%1").arg(number));
        s->setRange(0, 1000000);
        s->setGeometry(geometry);
        return s;
    };
    for (int i = 0; i < static_cast<int>(criteria_.size()); ++i) {
        Criterion &line = criteria_[static_cast<std::size_t>(i)];
        const LinePlace &place = Places[i];
        if (i > 0) {
            line.enabled = new QCheckBox(this);
            line.enabled->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
            line.enabled->setGeometry(16, place.check, 24, 20);
            // Runs on every change, by the user or by the program.
            connect(line.enabled, &QCheckBox::toggled, this,
                    i == 1 ? &TForm3::CheckBox2Click : &TForm3::CheckBox3Click);
        }
        line.parameter = new QComboBox(this);
        line.parameter->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        line.parameter->setEditable(false);
        line.parameter->setGeometry(40, place.list, 116, 21);
        line.minimum = numberField(2 * i + 1, {168, place.list, 80, 23});
        line.maximum = numberField(2 * i + 2, {256, place.maximum, 82, 23});
    }

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(349, 43, 136, 83);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click anywhere in the list jumps to the selected entry.
    ListBox1->viewport()->installEventFilter(this);

    Button1 = addButton("Button1", {56, 152, 75, 25}, &TForm3::Button1Click);
    Button3 = addButton("Button3", {144, 152, 75, 25}, &TForm3::Button3Click);
    Button2 = addButton("Button2", {229, 152, 75, 25}, &TForm3::Button2Click);
    Button4 = addButton("Button4", {384, 152, 75, 25}, &TForm3::Button4Click);
    // Only Search is the default button: Enter in a field or a list searches.
    Button1->setDefault(true);

    // The lower lines start switched off.
    setLineEnabled(1, false);
    setLineEnabled(2, false);
    criteria_[2].enabled->setEnabled(false);
    Button4->setEnabled(false);

    QWidget *previous = nullptr;
    const auto tabTo = [&previous](QWidget *next) {
        if (previous != nullptr)
            setTabOrder(previous, next);
        previous = next;
    };
    for (const Criterion &line : criteria_) {
        for (QWidget *w : std::initializer_list<QWidget *>{line.enabled, line.parameter, line.minimum, line.maximum}) {
            if (w != nullptr)
                tabTo(w);
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{Button1, Button3, Button2, ListBox1, Button4})
        tabTo(w);
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // The press before the double-click has selected the entry under the
    // pointer, if any; a double-click on an empty part jumps to the entry
    // selected before.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick)
        Button4Click();
    return QDialog::eventFilter(watched, event);
}

void TForm3::zeroFields()
{
    for (const Criterion &line : criteria_) {
        line.minimum->setValue(0);
        line.maximum->setValue(0);
    }
}

void TForm3::selectFirstParameters()
{
    for (const Criterion &line : criteria_)
        line.parameter->setCurrentIndex(line.parameter->count() > 0 ? 0 : -1);
}

void TForm3::setLineEnabled(std::size_t line, bool enabled)
{
    const Criterion &c = criteria_[line];
    for (QWidget *w : std::initializer_list<QWidget *>{c.parameter, c.minimum, c.maximum})
        w->setEnabled(enabled);
}

void TForm3::FormShow()
{
    zeroFields();
    ListBox1->clear();
    criteria_[1].enabled->setChecked(false);
    criteria_[2].enabled->setChecked(false);

    setWindowTitle(message("frmparsearch.message01"));
    const char *const labelKeys[] = {"frmparsearch.message02", "frmparsearch.message03", "frmparsearch.message04",
                                     "frmparsearch.message08"};
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setText(message(labelKeys[i]));
        labels_[i]->adjustSize();
    }
    Button1->setText(message("frmparsearch.message05"));
    Button2->setText(message("frmparsearch.message06"));
    Button3->setText(message("frmparsearch.message07"));
    Button4->setText(message("frmparsearch.message10"));

    const std::vector<std::string> titles = searchableParameterTitles(host_.table());
    for (const Criterion &line : criteria_) {
        line.parameter->clear();
        for (const std::string &title : titles)
            line.parameter->addItem(texts().programText(title), QByteArray::fromStdString(title));
    }
    selectFirstParameters();
    Button1->setFocus();
}

void TForm3::CheckBox2Click()
{
    const bool on = criteria_[1].enabled->isChecked();
    setLineEnabled(1, on);
    criteria_[2].enabled->setEnabled(on);
    if (!on) {
        setLineEnabled(2, false);
        criteria_[2].enabled->setChecked(false);
    }
}

void TForm3::CheckBox3Click()
{
    setLineEnabled(2, criteria_[2].enabled->isChecked());
}

void TForm3::Button1Click()
{
    // The first line is always searched.
    const auto active = [](const Criterion &line) { return line.enabled == nullptr || line.enabled->isChecked(); };
    // Without a parameter to search (a catalogue without parameter columns)
    // there is nothing to do; the grid and the results stay.
    for (const Criterion &line : criteria_) {
        if (active(line) && line.parameter->currentIndex() < 0)
            return;
    }

    Button4->setEnabled(false);
    // Every line goes to the search, active or not: the search puts each
    // line's bounds in order and the fields show the bounds it used.
    std::vector<ParameterCriterion> criteria;
    for (const Criterion &line : criteria_) {
        criteria.push_back(
            {titleOf(line.parameter).toStdString(), line.minimum->value(), line.maximum->value(), active(line)});
    }
    const ParameterSearchResult result = searchParameters(host_.table(), std::move(criteria));
    for (std::size_t i = 0; i < criteria_.size(); ++i) {
        criteria_[i].minimum->setValue(result.criteria[i].minimum);
        criteria_[i].maximum->setValue(result.criteria[i].maximum);
    }

    ListBox1->clear();
    for (const std::string &name : result.names) {
        auto *item = new QListWidgetItem(texts().programText(name), ListBox1);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    if (result.names.empty())
        host_.prompts().showMessage(this, message("frmparsearch.message09"));
    else
        Button4->setEnabled(true);
}

void TForm3::Button2Click()
{
    close();
}

void TForm3::Button3Click()
{
    zeroFields();
    ListBox1->clear();
    selectFirstParameters();
    Button4->setEnabled(false);
}

void TForm3::Button4Click()
{
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    // Nothing selected: nothing to jump to, and the grid stays as it is.
    if (selected.isEmpty())
        return;
    const std::string name = selected.front()->data(Qt::UserRole).toByteArray().toStdString();
    const std::optional<int> row = findExactTypeRow(host_.table(), name);
    if (!row) {
        host_.prompts().showMessage(this, message("frmmain.message26"));
        return;
    }
    host_.setCurrentRow(*row);
}

} // namespace tavik
