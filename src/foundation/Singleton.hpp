#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace Misc {

/// Full C++ name of a type, namespace included ("Managers_Controllers::PoolManager").
template <class T>
std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

/// Base of the services that exist once per scene, reached as `T::Instance()`. The lookup
/// finds the service among the scene's active objects, creates a temporary one when there is
/// none, and duplicates remove themselves when they are created.
template <class T>
class Singleton : public engine::ComponentBase<T> {
public:
    /// Set when the lookup had to create the instance; never cleared.
    static inline bool IsTemporaryInstance = false;

    /// Keeps this service's object alive across scene loads (an editor setting).
    bool dontDestroy = false;

    static T* Instance() {
        if (!mInstance_.Get()) {
            engine::Scene* scene = engine::Scene::Current();
            mInstance_.Set(scene ? scene->FindFirstActive<T>() : nullptr);
            if (!mInstance_.Get()) {
                const std::string name = TypeName<T>();
                engine::Log::Warning("No instance of " + name + ", a temporary one is created.");
                IsTemporaryInstance = true;
                if (scene) {
                    engine::GameObject& object = scene->CreateObject("Temp Instance of " + name);
                    object.AddComponent<T>();
                    mInstance_.Set(object.GetComponent<T>());
                }
                if (!mInstance_.Get()) engine::Log::Error("Problem during the creation of " + name);
            }
            if (!isInitialized_) {
                isInitialized_ = true;
                if (T* instance = mInstance_.Get()) instance->Init();
            }
        }
        return mInstance_.Get();
    }

    /// One-time set-up hook of the service type.
    virtual void Init() {}

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!mInstance_.Get()) {
            mInstance_.Set(self);
        } else if (mInstance_.Get() != self) {
            engine::Log::Error("Another instance of " + TypeName<T>() +
                               " is already exist! Destroying self...");
            this->scene().DestroyComponent(*this);
            return;
        }
        if (isInitialized_) return;
        if (dontDestroy) this->gameObject().dontDestroyOnLoad = true;
        isInitialized_ = true;
        if (T* instance = mInstance_.Get()) instance->Init();
    }

    void OnApplicationQuit() override { mInstance_.Set(nullptr); }

    /// Whether the one-time set-up has run in this process (tests).
    static bool IsInitialized() { return isInitialized_; }

private:
    static inline engine::WeakRef<T> mInstance_;
    static inline bool isInitialized_ = false;
};

}  // namespace Misc
