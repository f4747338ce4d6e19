#include "platform/files/FileError.h"
#include "platform/ui/Application.h"

#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>

#include <cerrno>
#include <functional>

// This program brings its own main: the object under test is the application
// object of the process, which the common test main would create as a plain
// QApplication.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

// A widget whose handling of one event fails as a file operation may.
class Failing : public QWidget {
public:
    explicit Failing(std::function<void()> failure)
        : m_failure(std::move(failure))
    {
    }
    int handled = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QWidget::event(e);
        ++handled;
        m_failure();
        return true;
    }

private:
    std::function<void()> m_failure;
};

} // namespace

TEST(Application, AFailureInAnEventHandlerEndsThatOperationWithTheErrorBox)
{
    const files::FileError fileError(QStringLiteral("/dati/DITTE.DAT"), QStringLiteral("read"), EIO);
    struct Case {
        const char* name;
        std::function<void()> failure;
        QString box;
    };
    const Case cases[] = {
        {"file error", [&] { throw fileError; }, fileError.message()},
        {"other exception", [] { throw std::runtime_error("conversione non valida"); },
         QStringLiteral("conversione non valida")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageScript boxes;
        boxes.answer(ui::Button::Ok);
        Failing widget(c.failure);
        QEvent event(QEvent::User);
        EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &event));
        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_EQ(boxes.requests()[0].kind, ui::MessageKind::RuntimeError);
        EXPECT_EQ(boxes.requests()[0].title, QStringLiteral("Errore"));
        EXPECT_EQ(boxes.requests()[0].text, c.box);
        // the program goes on: the next event is handled as usual
        boxes.answer(ui::Button::Ok);
        EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &event));
        EXPECT_EQ(widget.handled, 2);
    }
}

// Qt's own dialogs speak Italian once the translations are installed.
TEST(Application, QtsOwnDialogsSpeakItalian)
{
    ASSERT_TRUE(ui::installItalianTranslations(*QCoreApplication::instance()))
        << "the Qt translations are installed by the set-up";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Apri"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Stampa"));
}
