#include "platform/linux/WarmUp.h"

#include "platform/linux/Gio.h"
#include "platform/linux/Resources.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>
#include <QWidget>

namespace jessamar::platform {

namespace {

// A pick meanwhile waits for the loading to end.
class FirstPaintWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
            // Qt's pool keeps a task whose thread it could not start and waits for it for
            // ever when the program ends; without a thread the first pick loads GIO itself.
            std::unique_lock lock(g_threadStart, std::defer_lock);
            if (!lock.try_lock_for(threadStartPatience) || !aThreadCanStart())
                return false;
            QThreadPool::globalInstance()->start([] {
                // gio() makes sure of the room it needs to load; the look-up that follows
                // takes a little of it.
                if (const Gio* g = gio()) {
                    if (GAppInfo* application = defaultApplication(*g, typeOfFile(*g, "document.pdf").c_str()))
                        g->unref(application);
                }
            });
        }
        return false;
    }
};

} // namespace

void warmUpAfterTheFirstPaint()
{
    // Owned by the application, for a program that paints nothing.
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatch(QCoreApplication::instance()));
}

} // namespace jessamar::platform
