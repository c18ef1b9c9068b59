// The share request per platform: an ACTION_SEND intent in a chooser (Android, through SDL's JNI access),
// the clipboard (desktop), or a record only (headless).
#include "engine/platform/Share.h"

#include <SDL.h>

#ifdef __ANDROID__
#include <jni.h>
#endif

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

// Each share request is recorded here first and then handed on by the one route that fits.
// ShareText appends to this list, returns at once when headless, and otherwise starts the Android
// chooser through StartChooser or fills the desktop clipboard. StartChooser does its work in JNI
// calls, with LocalRef releasing the references and Failed turning Java exceptions into a bool.
// The list is shared by the whole process and has no lock.
std::vector<ShareRequest> requests;

#ifdef __ANDROID__
// Local references are dropped as soon as they are used: this may run many times in one JNI frame.
struct LocalRef {
    // Borrowed, not owned: a JNIEnv belongs to one thread, so a LocalRef must be destroyed on the
    // thread that made it.
    JNIEnv* env;
    jobject ref;
    LocalRef(JNIEnv* e, jobject r) : env(e), ref(r) {}
    ~LocalRef() {
        if (ref) env->DeleteLocalRef(ref);
    }
    // A copy would delete the same reference a second time.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
};

// Reports whether a Java exception is pending, logging and clearing it, because few JNI calls are
// allowed until it is cleared.
bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// The caller owns the returned local reference; StartChooser wraps each one in a LocalRef.
jobject StaticString(JNIEnv* env, jclass owner, const char* name) {
    jfieldID field = env->GetStaticFieldID(owner, name, "Ljava/lang/String;");
    if (!field || Failed(env)) return nullptr;
    return env->GetStaticObjectField(owner, field);
}

bool StartChooser(const ShareRequest& request) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) return false;
    LocalRef activity(env, static_cast<jobject>(SDL_AndroidGetActivity()));
    if (!activity.ref) return false;

    LocalRef intentClass(env, env->FindClass("android/content/Intent"));
    if (!intentClass.ref || Failed(env)) return false;
    // Borrows the reference held by intentClass, so it stays usable until this function returns.
    auto cls = static_cast<jclass>(intentClass.ref);
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    jmethodID setAction = env->GetMethodID(cls, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;");
    // putExtra is overloaded in Java; this signature picks the version taking two strings.
    jmethodID putExtra =
        env->GetMethodID(cls, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID setType = env->GetMethodID(cls, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID createChooser = env->GetStaticMethodID(
        cls, "createChooser", "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;");
    if (!init || !setAction || !putExtra || !setType || !createChooser || Failed(env)) return false;

    LocalRef intent(env, env->NewObject(cls, init));
    LocalRef actionSend(env, StaticString(env, cls, "ACTION_SEND"));
    LocalRef extraText(env, StaticString(env, cls, "EXTRA_TEXT"));
    LocalRef extraSubject(env, StaticString(env, cls, "EXTRA_SUBJECT"));
    LocalRef text(env, env->NewStringUTF(request.text.c_str()));
    LocalRef subject(env, env->NewStringUTF(request.subject.c_str()));
    LocalRef type(env, env->NewStringUTF(request.mimeType.c_str()));
    LocalRef title(env, env->NewStringUTF(request.chooserTitle.c_str()));
    if (!intent.ref || !actionSend.ref || !extraText.ref || !extraSubject.ref || Failed(env)) return false;

    // The builder methods return the intent itself; those extra references are dropped at once.
    LocalRef r1(env, env->CallObjectMethod(intent.ref, setAction, actionSend.ref));
    LocalRef r2(env, env->CallObjectMethod(intent.ref, putExtra, extraText.ref, text.ref));
    LocalRef r3(env, env->CallObjectMethod(intent.ref, putExtra, extraSubject.ref, subject.ref));
    LocalRef r4(env, env->CallObjectMethod(intent.ref, setType, type.ref));
    if (Failed(env)) return false;
    LocalRef chooser(env, env->CallStaticObjectMethod(cls, createChooser, intent.ref, title.ref));
    if (!chooser.ref || Failed(env)) return false;

    // The lookup uses the activity's own runtime class, and GetMethodID also finds methods it
    // inherits.
    LocalRef activityClass(env, env->GetObjectClass(activity.ref));
    jmethodID startActivity =
        env->GetMethodID(static_cast<jclass>(activityClass.ref), "startActivity", "(Landroid/content/Intent;)V");
    if (!startActivity || Failed(env)) return false;
    env->CallVoidMethod(activity.ref, startActivity, chooser.ref);
    // startActivity returns nothing, so an exception is the only sign of failure; true means
    // started, not that the player picked an app.
    return !Failed(env);
}
#endif

}  // namespace

ShareOutcome Share::ShareText(const ShareRequest& request) {
    // Recording comes before every branch, so a request that ends in Failed is listed too.
    requests.push_back(request);
    if (Application::IsHeadless()) {
        Log::Info("Share (headless): recorded " + std::to_string(request.text.size()) + " characters");
        return ShareOutcome::Recorded;
    }
#ifdef __ANDROID__
    if (StartChooser(request)) return ShareOutcome::Chooser;
    Log::Warning("Share: the Android chooser could not be started");
    return ShareOutcome::Failed;
#else
    // The clipboard belongs to the video subsystem; without a window there is nobody to paste into.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Warning("Share: no video subsystem, so no clipboard");
        return ShareOutcome::Failed;
    }
    // Only the text is used here; subject, chooserTitle and mimeType have no effect on the
    // clipboard. SDL returns 0 on success.
    if (SDL_SetClipboardText(request.text.c_str()) != 0) {
        Log::Warning(std::string("Share: the clipboard refused the text: ") + SDL_GetError());
        return ShareOutcome::Failed;
    }
    Log::Info("Share: the text is on the clipboard");
    return ShareOutcome::Clipboard;
#endif
}

// This is the live list, not a snapshot: a later ShareText may move its elements, and
// ClearRequests empties it.
const std::vector<ShareRequest>& Share::Requests() { return requests; }

void Share::ClearRequests() { requests.clear(); }

}  // namespace engine
