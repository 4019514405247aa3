/*
 * Shows the logbook as a table of flights, a chart of hours, a profile of the selected flight and,
 * on request, a map, and passes what the pilot does to a listener. Data comes in through the Show
 * methods, which hand it to the model or a drawing widget; clicks, selections, ticks and closing
 * go out through m_listener. Two flags guard the traffic: m_changingRows silences selection
 * signals the window causes itself, and m_bound holds back the placing of controls until the
 * constructor is done. Listen has to be called before events can go anywhere.
 */
#include "ui/qt/Logbook.h"

#include "forms/ChartText.h"
#include "forms/LogbookChart.h"
#include "ui/qt/FlightMapWindow.h"
#include "ui/qt/QtDrawing.h"
#include "ui/qt/QtText.h"
#include "ui/qt/WindowSetup.h"
#include "ui_Logbook.h"

#include <QAbstractTableModel>
#include <QBuffer>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace pimalorvesta {

// Set by the constructor and cleared by the destructor, so it is null while no logbook window
// exists.
LogbookWindow* TheLogbookWindow = nullptr;

namespace {

// Puts widget into frame, filling it.
void FillFrame(QWidget* frame, QWidget* widget) {
    // The layout makes the widget follow its frame, so resizeEvent has to place only the frame;
    // addWidget also makes the frame the widget's parent.
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
}

} // namespace

// The rows as the presenter ordered them; a cell's text is made only when the table draws it.
class LogbookWindow::TableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset makes the view drop its selection and read everything anew, so whoever wants a row
    // selected afterwards has to select it again.
    void SetRows(std::vector<const LogbookEntry*> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A valid parent is a cell, and cells of a table have no children; only the invisible root
        // has rows and columns.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(kLogbookColumnCount);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        // Column numbers are the values of LogbookColumn, here as in the header, the widths and
        // the sort indicator, so reordering that enum reorders the table.
        const auto column = static_cast<LogbookColumn>(index.column());
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(CellText(*m_rows[static_cast<std::size_t>(index.row())], column));
        if (role == Qt::TextAlignmentRole && ColumnFacts(column).Alignment == CellAlignment::Right)
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromLatin1(ColumnTitle(static_cast<LogbookColumn>(section)));
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    // Not owned: the entries have to stay alive and in place until the next SetRows, since data
    // follows these pointers at each draw.
    std::vector<const LogbookEntry*> m_rows;
};

// The chart of hours per month, drawn as the forms lay it out.
class LogbookWindow::HoursChart : public QWidget {
public:
    explicit HoursChart(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("HoursChartBars"));
    }

    void SetBars(std::vector<MonthBar> bars) {
        m_bars = std::move(bars);
        update();
    }
    const std::vector<MonthBar>& Bars() const { return m_bars; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Draw(painter, rect(),
             forms::LayOutHoursChart(m_bars, width(), height(), QtTextMeasure(fontMetrics())), palette());
    }

private:
    std::vector<MonthBar> m_bars;
};

// The selected flight's altitude and landing, drawn as the forms lay them out.
class LogbookWindow::ProfilePanel : public QWidget {
public:
    explicit ProfilePanel(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("FlightProfileLine"));
    }

    void SetProfile(forms::FlightProfile profile) {
        m_profile = std::move(profile);
        update();
    }
    const forms::FlightProfile& Profile() const { return m_profile; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Draw(painter, rect(),
             forms::LayOutFlightProfile(m_profile, width(), height(), QtTextMeasure(fontMetrics())),
             palette());
    }

private:
    forms::FlightProfile m_profile;
};

// The order matters: SetUpFixedWindow comes before the maximum size is lifted, setupUi before its
// frames are filled, and setModel before the selection model is connected. m_bound is set last, so
// resize events during construction move no controls.
LogbookWindow::LogbookWindow(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::Logbook>()) {
    TheLogbookWindow = this;
    SetUpFixedWindow<forms::LogbookForm>(*this);
    // The pilot may make it larger, up to the whole screen, but never smaller than its form.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_ui->setupUi(this);
    // Open beside the main window, it does not keep the program going once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_model = new TableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("FlightRows"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Every row is one line in the table's font: thousands of rows are laid out without asking each.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is taken once from the font the table has now; a later change of font would not
    // alter it.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setSectionsClickable(true);
    // The table does not sort by itself: a click on a header only calls SortBy, and the rows keep
    // the order ShowRows gave them.
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (std::size_t column = 0; column < kLogbookColumnCount; ++column)
        m_table->setColumnWidth(static_cast<int>(column),
                                ColumnFacts(static_cast<LogbookColumn>(column)).Width);
    FillFrame(m_ui->FlightTable, m_table);
    // The table is made after the form's controls and would otherwise come after them in the tab
    // order; this puts it between the filter and the Show button.
    setTabOrder(m_ui->FilterEdit, m_table);
    setTabOrder(m_table, m_ui->ShowButton);

    m_chart = new HoursChart(this);
    FillFrame(m_ui->HoursChart, m_chart);
    m_profile = new ProfilePanel(this);
    FillFrame(m_ui->FlightProfile, m_profile);
    // The table and the chart stand in their form's frames and are announced by the frames' names.
    using C = forms::LogbookControl;
    // The enum's value serves as the index into kControls, so both have to keep the same order;
    // resizeEvent relies on this too.
    m_table->setAccessibleName(
        QString::fromUtf8(forms::LogbookForm::kControls[static_cast<int>(C::FlightTable)].Accessible.Name));
    m_chart->setAccessibleName(
        QString::fromUtf8(forms::LogbookForm::kControls[static_cast<int>(C::HoursChart)].Accessible.Name));
    m_profile->setAccessibleName(
        QString::fromUtf8(forms::LogbookForm::kControls[static_cast<int>(C::FlightProfile)].Accessible.Name));
    m_ui->TotalsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Only connected here; it does not run until StartTicking.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_listener != nullptr)
            m_listener->Tick();
    });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_listener != nullptr)
            m_listener->SortBy(static_cast<LogbookColumn>(section));
    });
    // This selection model was made by setModel; another call of setModel would bring a new one
    // and leave this connection on the old.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_changingRows && m_listener != nullptr)
            m_listener->SelectionChanged();
    });
    connect(m_table, &QAbstractItemView::activated, this, [this] {
        if (m_listener != nullptr)
            m_listener->RowActivated();
    });

    BindControls(*this);
    m_bound = true;
}

LogbookWindow::~LogbookWindow() {
    // Its listener goes before it: no tick may reach it now.
    m_timer->stop();
    // Another logbook window may have put itself here since; its pointer is left alone.
    if (TheLogbookWindow == this)
        TheLogbookWindow = nullptr;
}

// Connects the form's controls and then this class's own signals to the same listener, which is
// kept by address and not owned.
void LogbookWindow::Listen(forms::LogbookEvents& events) {
    ListenTo(events);
    m_listener = &events;
}

QWidget* LogbookWindow::Chart() const {
    return m_chart;
}

const std::vector<MonthBar>& LogbookWindow::ChartBars() const {
    return m_chart->Bars();
}

// Replacing the rows can disturb the selection. The flag keeps that from reaching the listener as
// if the pilot had chosen another flight; it works because the signal is handled within the call.
void LogbookWindow::ShowRows(const std::vector<const LogbookEntry*>& rows) {
    m_changingRows = true;
    m_model->SetRows(rows);
    m_changingRows = false;
}

// Only moves the arrow in the header; the rows have to be given in this order through ShowRows.
void LogbookWindow::ShowSortOrder(LogbookColumn column, bool ascending) {
    m_table->horizontalHeader()->setSortIndicator(static_cast<int>(column),
                                                  ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// The number counts rows as they are shown, in the order last given to ShowRows. Selection is
// limited to a single row, so the first is the only one.
std::optional<std::size_t> LogbookWindow::SelectedRow() const {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return static_cast<std::size_t>(rows.first().row());
}

// Makes the row current as well as selected, so the arrow keys go on from it, and scrolls it into
// view. The listener is not told, as it is for a choice by the pilot. A row past the end yields an
// invalid index.
void LogbookWindow::SelectRow(std::size_t row) {
    m_changingRows = true;
    const QModelIndex index = m_model->index(static_cast<int>(row), 0);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    m_table->scrollTo(index);
    m_changingRows = false;
}

void LogbookWindow::ShowChart(const std::vector<MonthBar>& bars) {
    m_chart->SetBars(bars);
    // A screen reader cannot see the bars; it reads the hours of each month instead.
    m_chart->setAccessibleDescription(QString::fromUtf8(forms::HoursPerMonthText(bars)));
}

void LogbookWindow::ShowProfile(const forms::FlightProfile& profile) {
    m_profile->SetProfile(profile);
    // A screen reader cannot see the line; it reads the flight's times, highest altitude and landing.
    m_profile->setAccessibleDescription(QString::fromUtf8(forms::FlightProfileText(profile)));
}

QWidget* LogbookWindow::ProfileChart() const {
    return m_profile;
}

const forms::FlightProfile& LogbookWindow::Profile() const {
    return m_profile->Profile();
}

// The map window is made at the first call and kept: closing only hides it, so later calls give it
// the new flights and show it again. When it is already open it is just redrawn. The save callback
// looks at m_listener at each click, not when the window is made.
void LogbookWindow::ShowMap(const std::vector<forms::flightmap::MapFlight>& flights) {
    if (m_map == nullptr)
        m_map = new FlightMapWindow(this, [this] {
            if (m_listener != nullptr)
                m_listener->SaveMapPicture();
        });
    m_map->Map()->SetFlights(flights);
    if (!m_map->isVisible())
        m_map->show();
}

bool LogbookWindow::MapShown() const {
    return m_map != nullptr && m_map->isVisible();
}

// Works on a map window that has been closed too, since it draws at the view's size and not from
// the screen. Throws when ShowMap was never called or the encoding fails; the null test has to
// come first. The string holds raw bytes, zeros included.
std::string LogbookWindow::MapPicturePng() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (m_map == nullptr || !m_map->Map()->Picture().save(&buffer, "PNG"))
        throw std::runtime_error("the map could not be made into a PNG picture");
    return bytes.toStdString();
}

// Each call opens another window, which deletes itself on closing and otherwise goes with the
// logbook, its parent.
void LogbookWindow::ShowReportText(const Utf8Text& title, const Utf8Text& text) {
    // A window of its own, not modal: the pilot may keep it open beside the logbook.
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("ReportText"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QString::fromUtf8(title.Utf8));
    auto* textBox = new QPlainTextEdit(dialog);
    textBox->setReadOnly(true);
    textBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    textBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    textBox->setPlainText(QString::fromUtf8(text.Utf8));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->setObjectName(QStringLiteral("ReportTextButtons"));
    // The Close button and Escape close it.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(textBox);
    layout->addWidget(buttons);
    // Wide enough for about 72 characters of the fixed font: with a dash 8 pixels wide that makes
    // 576 pixels, margins and scroll bar included. The font has to be set before it is measured.
    dialog->resize(textBox->fontMetrics().horizontalAdvance(QLatin1Char('-')) * 72, 520);
    dialog->show();
}

// Calling this while the timer runs starts it over with the new interval.
void LogbookWindow::StartTicking(int intervalMilliseconds) {
    m_timer->start(intervalMilliseconds);
}

void LogbookWindow::StopTicking() {
    m_timer->stop();
}

forms::LogbookWindowSize LogbookWindow::WindowSize() const {
    // The size it has when not maximised, which is the one to open at next time.
    const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
    return {size.width(), size.height()};
}

void LogbookWindow::ResizeWindow(const forms::LogbookWindowSize& size) {
    resize(size.Width, size.Height);
}

void LogbookWindow::resizeEvent(QResizeEvent* event) {
    if (!m_bound)
        return QWidget::resizeEvent(event);
    // How far the window exceeds the form's own size, never negative: 40 pixels wider gives 40, 10
    // narrower gives 0. Each place is worked out from the form's original one, not from where the
    // control is now, so repeated resizing adds up no errors.
    const int grownX = std::max(0, width() - forms::LogbookForm::kWindow.ClientWidth);
    const int grownY = std::max(0, height() - forms::LogbookForm::kWindow.ClientHeight);
    for (std::size_t index = 0; index < std::size(forms::LogbookForm::kControls); ++index) {
        const auto control = static_cast<forms::LogbookControl>(index);
        const forms::ControlPlace place = forms::StretchedPlace(
            forms::LogbookForm::kControls[index].Place, forms::LogbookStretch(control), grownX, grownY);
        Widget(control)->setGeometry(place.X, place.Y, place.Width, place.Height);
    }
    QWidget::resizeEvent(event);
}

// The listener hears of the closing before it happens but cannot prevent it, as the event is
// accepted in any case.
void LogbookWindow::closeEvent(QCloseEvent* event) {
    if (m_listener != nullptr)
        m_listener->CloseRequested();
    event->accept();
}

// Qt sends this change both when the window becomes active and when it stops being so;
// isActiveWindow lets only the first through.
void LogbookWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_listener != nullptr)
        m_listener->Activated();
    QWidget::changeEvent(event);
}

} // namespace pimalorvesta
