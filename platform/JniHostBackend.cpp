/*
 * Turns a host call, given as a class path, method name, JVM signature and typed arguments, into a
 * call of a static Java method. The signature is parsed into a Shape and compared with the kinds
 * of the arguments before the JVM is touched, because JNI reads each jvalue by the signature and
 * does not check that the right member was set. Lookup, conversion and the call then share one
 * local-reference frame. A failure on the way returns the default HostResult, and exceptions
 * raised by the lookups or by the method are cleared first.
 */
#include "platform/JniHostBackend.h"

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"
#include "platform/Jni.h"

namespace {

// The JNI types the bridge passes and returns.
enum class Kind { Void, Boolean, Int, Long, Float, String, Bytes, Unsupported };

// Reads one type at pos and moves pos past it, so parse can call it again and again: in "([BI)V"
// the call at 1 returns Bytes and leaves pos at 3, the next returns Int and leaves it at 4. After
// Unsupported the position means nothing, as parse gives up there.
Kind kindAt(std::string_view signature, std::size_t& pos) {
    if (pos >= signature.size()) return Kind::Unsupported;
    const char code = signature[pos++];
    switch (code) {
        case 'V':
            return Kind::Void;
        case 'Z':
            return Kind::Boolean;
        case 'I':
            return Kind::Int;
        case 'J':
            return Kind::Long;
        case 'F':
            return Kind::Float;
        case '[':
            if (pos < signature.size() && signature[pos] == 'B') {
                ++pos;
                return Kind::Bytes;
            }
            return Kind::Unsupported;
        case 'L': {
            // The closing semicolon is part of the comparison, so a longer class name such as
            // java/lang/StringBuilder does not pass for a String.
            constexpr std::string_view kString = "java/lang/String;";
            if (signature.substr(pos, kString.size()) == kString) {
                pos += kString.size();
                return Kind::String;
            }
            return Kind::Unsupported;
        }
        default:
            return Kind::Unsupported;
    }
}

// ok turns true only after the whole signature was accepted. An early return from parse can leave
// parameters partly filled, so test ok before using the rest.
struct Shape {
    std::vector<Kind> parameters;
    Kind result = Kind::Unsupported;
    bool ok = false;
};

Shape parse(std::string_view signature) {
    Shape shape;
    if (signature.empty() || signature.front() != '(') return shape;
    std::size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        const Kind kind = kindAt(signature, pos);
        // Void has a type code of its own but is valid only as a result, so "(V)V" is refused
        // here.
        if (kind == Kind::Unsupported || kind == Kind::Void) return shape;
        shape.parameters.push_back(kind);
    }
    // The loop also ends when the text runs out: "(I" has no closing parenthesis and is refused.
    if (pos >= signature.size()) return shape;
    ++pos;
    shape.result = kindAt(signature, pos);
    // A byte array can be passed but not returned, and the test of pos refuses text after the
    // result type, as in "()VI".
    shape.ok = shape.result != Kind::Unsupported && shape.result != Kind::Bytes && pos == signature.size();
    return shape;
}

// Goes by the exact alternative the variant holds, with no widening: a 32-bit integer does not fit
// a J parameter. Keep the branches in step with toJava, which picks the jvalue member by the same
// types.
Kind kindOf(const HostArg& arg) {
    return std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                return Kind::Boolean;
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return Kind::Int;
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return Kind::Long;
            else if constexpr (std::is_same_v<T, float>)
                return Kind::Float;
            else if constexpr (std::is_same_v<T, std::optional<std::string>>)
                return Kind::String;
            else
                return Kind::Bytes;
        },
        arg);
}

// Converts one argument; false when the JVM could not make the object.
bool toJava(JNIEnv* env, const HostArg& arg, jvalue& out) {
    return std::visit(
        [env, &out](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                out.z = value ? JNI_TRUE : JNI_FALSE;
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out.i = value;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out.j = value;
            } else if constexpr (std::is_same_v<T, float>) {
                out.f = value;
            } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                // An empty optional is passed as a Java null, while an optional holding "" becomes
                // an empty Java string.
                out.l = nullptr;
                if (value) {
                    out.l = jni::newString(env, *value);
                    if (out.l == nullptr) return false;
                }
            } else {
                const auto length = static_cast<jsize>(value.data.size());
                jbyteArray array = env->NewByteArray(length);
                // A null array comes with a pending OutOfMemoryError, which must be cleared before
                // other JNI work goes on.
                if (array == nullptr) {
                    jni::clearException(env, "HOST: could not make a Java byte array");
                    return false;
                }
                env->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(value.data.data()));
                out.l = array;
            }
            return true;
        },
        arg);
}

}  // namespace

HostResult JniHostBackend::call(const HostCall& call) {
    const Shape shape = parse(call.signature);
    // The sizes are compared before the loop starts, which keeps parameters[i] in range inside it.
    bool matches = shape.ok && shape.parameters.size() == call.args.size();
    for (std::size_t i = 0; matches && i < call.args.size(); ++i)
        matches = kindOf(call.args[i]) == shape.parameters[i];
    if (!matches) {
        engine::log("HOST: %s.%s: the arguments do not fit the signature %s", call.className.c_str(),
                    call.method.c_str(), call.signature.c_str());
        return {};
    }
    JNIEnv* env = jni::env();
    if (env == nullptr) return {};
    // Arguments, the class and the result are locals: a few more than the arguments.
    jni::LocalFrame frame(env, static_cast<jint>(call.args.size() + 8));
    if (!frame.ok()) return {};

    jclass hostClass = env->FindClass(call.className.c_str());
    // FindClass reports failure by null and a pending exception; GetStaticMethodID below does the
    // same.
    if (hostClass == nullptr) {
        jni::clearException(env, "HOST: class not found");
        engine::log("HOST: no class %s, %s%s not called", call.className.c_str(), call.method.c_str(),
                    call.signature.c_str());
        return {};
    }
    jmethodID method = env->GetStaticMethodID(hostClass, call.method.c_str(), call.signature.c_str());
    if (method == nullptr) {
        jni::clearException(env, "HOST: method not found");
        engine::log("HOST: no static method %s.%s%s", call.className.c_str(), call.method.c_str(),
                    call.signature.c_str());
        return {};
    }

    std::vector<jvalue> values(call.args.size());
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        // Arguments converted before the failing one are local references of the frame and are
        // released with it.
        if (!toJava(env, call.args[i], values[i])) return {};
    }

    const std::string context = "HOST: " + call.className + "." + call.method + " threw";
    HostResult result;
    switch (shape.result) {
        case Kind::Void:
            env->CallStaticVoidMethodA(hostClass, method, values.data());
            result = HostVoid{};
            break;
        case Kind::Boolean: {
            const jboolean value = env->CallStaticBooleanMethodA(hostClass, method, values.data());
            result = value != JNI_FALSE;
            break;
        }
        case Kind::Int:
            result = static_cast<std::int32_t>(env->CallStaticIntMethodA(hostClass, method, values.data()));
            break;
        case Kind::Float:
            result = static_cast<float>(env->CallStaticFloatMethodA(hostClass, method, values.data()));
            break;
        case Kind::String: {
            auto value = static_cast<jstring>(env->CallStaticObjectMethodA(hostClass, method, values.data()));
            // The exception check has to come before toString, since most JNI functions must not
            // be called while an exception is pending. A Java null is not an error here: it comes
            // back as an empty optional string.
            if (!jni::clearException(env, context.c_str())) return jni::toString(env, value);
            return {};
        }
        default:
            break;
    }
    // What JNI returns from a method that threw is undefined, so the value stored in result is
    // dropped for the default one.
    if (jni::clearException(env, context.c_str())) return {};
    return result;
}
