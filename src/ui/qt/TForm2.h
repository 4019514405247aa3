#pragma once

#include "forms/ReportWindow.h"
#include "report/ReportLayout.h"
#include "ui/qt/QtForm.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace Ui {
class TForm2;
}

namespace pimalorvesta {

// The report window's Qt view: its widgets, whose events go to forms::ReportWindowBehaviour. Created
// once and hidden; closing it only hides it again.
class TForm2 : public QWidget, public QtFormView<forms::ReportWindowView, forms::TForm2Form> {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    void Listen(forms::ReportWindowEvents& events) override;
    Utf8Text ShortDate(const CalendarDate& day) const override;
    // Drawing a free name sets the naming state once per candidate; the caption takes the latest state
    // when the event loop next runs, or when asked, so the pilot sees what every step shows without an
    // X round trip per candidate.
    void ShowCaption(const Utf8Text& caption) override;
    void ShowPendingCaption() override;
    void StartTicking(int intervalMilliseconds) override;
    void ShowWindow() override;

protected:
    // The close box hands back to the main window and hides this one.
    void closeEvent(QCloseEvent* event) override;
    // Files dropped anywhere on the window fill the report from a flight plan.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class FileDrops;

    std::unique_ptr<Ui::TForm2> m_ui;
    forms::ReportWindowEvents* m_events = nullptr;
    // The fields and boxes that say when the pilot has finished editing them.
    std::vector<QObject*> m_finishing;
    Utf8Text m_caption;
    bool m_captionBehind = false;
};

// The program's report window while there is one, set as it is made; no behaviour reads it.
extern TForm2* Form2;

} // namespace pimalorvesta
