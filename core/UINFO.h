#pragma once

// The about box: the product, its maker and the date of the installed version.

#include "platform/ui/Form.h"

class QLabel;

class TFINFO : public ui::Form {
    Q_OBJECT
public:
    TFINFO();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;

    void FormClick();
    void Image1Click();
    void Label6Click();
    void Label9Click();

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the about box.
void MOSTRA_INFO();
