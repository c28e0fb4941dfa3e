#pragma once

#include <QWidget>

#include <optional>
#include <memory>

namespace Ui {
class SplashWindow;
}

namespace kyv::vyro::gui {

// The frameless start-up window: the model's icon, the program's name and version and
// a bar that the main window advances while it builds its pages.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget *parent = nullptr);
    ~SplashWindow() override;

    // Phases of the main window's start-up, each owning a stretch of the bar.
    enum Phase { BeforeEditorInitialization = 0, EditorInitialization = 1, Done = 2 };
    // The fraction of the bar for progress x (0 to 1) within a phase: the first phase
    // covers the first tenth, the editor initialisation the rest, and Done the whole
    // bar whatever x is; an unknown phase gives nothing.
    static std::optional<double> progressForPhase(int phase, double x);

public slots:
    // progress from 0.0 to 1.0. Also lets pending events run, so the bar is drawn while
    // the caller keeps the GUI thread busy.
    void setProgress(double progress);

private:
    std::unique_ptr<Ui::SplashWindow> m_ui;
};

}  // namespace kyv::vyro::gui
