#pragma once
// One running program per user: a second start asks the first to come to the front.
#include <QString>
#include <functional>
#include <memory>

class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // True when another instance answers.
    virtual bool OtherInstanceRunning() = 0;
    // Asks the running instance to bring its window to the front.
    virtual bool ActivateOther() = 0;
    // Becomes the instance others find; `onActivate` runs when one asks.
    virtual void Listen(std::function<void()> onActivate) = 0;
};

// A local socket in the user's runtime directory, named after the executable and the user.
std::unique_ptr<SingleInstance> MakeLocalSocketInstance(const QString& name);
