// The settings window: re-set the migration range, add markers, or cancel.
#pragma once

#include <QWidget>

class Form1;
class QPushButton;

class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(Form1& main);

    // Re-set the migration range, keeping markers and samples.
    void Command1_Click();
    // Go back to adding markers.
    void Command2_Click();
    // Close, changing nothing.
    void Command3_Click();

    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

protected:
    // The close box acts as Cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    // Gives the main window its input back and lets it dispose of this window.
    void unload();

    Form1& main_;
};
