#include "ui/qt/TForm1.h"

#include "common/Desktop.h"
#include "common/TextFile.h"
#include "profile/PilotProfile.h"
#include "ui/BuildSettings.h"
#include "ui/qt/QtText.h"
#include "ui/qt/TForm2.h"
#include "ui/qt/UiResources.h"
#include "ui/qt/WindowSetup.h"
#include "ui_TForm1.h"

#include <QPixmap>
#include <string>

namespace pimalorvesta {

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kBackgroundFile = "background.bmp";

} // namespace

TForm1::TForm1(PilotProfile& profile, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>()), m_profile(profile), m_desktop(desktop) {
    // The window's font is set before its controls exist, so they take it as they are created
    // instead of each being told of the change afterwards.
    SetUpFixedWindow(*this, QSize(799, 600));
    m_ui->setupUi(this);

    connect(m_ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(m_ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(m_ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(m_ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    m_ui->NPEdit5->setText(ToQt(build::kReportOffice));
    LoadBackground();

    // An unreadable pilot.dat is reported and then treated as a missing one, so the pilot is never
    // locked out.
    ProfileLoadResult loaded = ProfileLoadResult::Missing;
    RunGuarded(m_desktop, [&] { loaded = LoadPilotProfile(m_profile, m_desktop); });
    if (loaded == ProfileLoadResult::Ready) {
        m_ui->NewPilotBox->hide();
        m_ui->Button1->setEnabled(true);
        m_ui->Button2->setEnabled(true);
        m_ui->Button1->setFocus();
    } else {
        ShowNewPilotPanel();
    }
}

void TForm1::LoadBackground() {
    QPixmap picture;
    if (FileIsPresent(kBackgroundFile) && !picture.load(QString::fromLatin1(kBackgroundFile)))
        m_desktop.ShowError(std::string("Cannot load the picture \"") + kBackgroundFile +
                            "\": it is not a picture this program can read.");
    if (picture.isNull())
        picture = DefaultBackground();
    // Shown unscaled from the top-left corner; the window cuts off whatever is larger than itself.
    m_ui->Image1->setPixmap(picture);
    m_ui->Image1->setGeometry(QRect(QPoint(0, 0), picture.size()));
}

void TForm1::ShowNewPilotPanel() {
    m_ui->NewPilotBox->show();
    m_ui->Button1->setEnabled(false);
    m_ui->Button2->setEnabled(false);
    // The first control in the tab order that can take the focus.
    m_ui->Button3->setFocus();
}

// "New Report"
void TForm1::Button1Click() {
    RunGuarded(m_desktop, [] {
        if (Form2 != nullptr)
            Form2->StartNewReport();
    });
}

// "Quit"
void TForm1::Button2Click() {
    close();
}

// "Save" of the New Pilot panel
void TForm1::Button3Click() {
    RunGuarded(m_desktop, [this] {
        const PilotProfile entered{FromQt(m_ui->NPEdit1->text()), FromQt(m_ui->NPEdit2->text()),
                                   FromQt(m_ui->NPEdit3->text()), FromQt(m_ui->NPEdit4->text()),
                                   FromQt(m_ui->NPEdit5->text())};
        // A profile the next start would throw away is not saved: the pilot puts the number right in
        // the panel, which keeps everything typed.
        if (const std::string reason = UnusableProfileReason(entered); !reason.empty()) {
            m_desktop.ShowError(reason);
            m_ui->NPEdit3->setFocus();
            m_ui->NPEdit3->selectAll();
            return;
        }
        // A failed write throws here, so the panel, the buttons and the label stay as they were.
        SavePilotProfile(m_profile, entered);
        if (Form2 != nullptr)
            Form2->SetMemberNumberLabel(m_profile.MemberNumber);
        m_ui->NewPilotBox->hide();
        m_ui->Button1->setEnabled(true);
        m_ui->Button2->setEnabled(true);
        m_ui->Button1->setFocus();
    });
}

// "?"
void TForm1::Button4Click() {
    ShowAbout();
}

void TForm1::ShowAbout() {
    const std::string text = std::string("Version: ") + build::kVersion + " (Kormira)" + "\r" +
                             "Author:" + build::kAuthorName + "\r" + "EMail:" + build::kAuthorContact;
    RunGuarded(m_desktop, [&] { m_desktop.ShowMessage(text); });
}

} // namespace pimalorvesta
