#pragma once

#include <orvreport/Variant.h>

#include <memory>
#include <vector>

namespace orv::script {

// A script value: an automation variant, or an array of values. Arrays are
// values as in VBScript (assigning one copies it); the items are shared
// until one of the holders writes to them, and copied then.
struct Value {
    Value() = default;
    Value(Variant&& value) : scalar(std::move(value)) {}
    Value(const Variant& value) : scalar(value) {}
    explicit Value(std::vector<Value> items) : array(std::make_shared<std::vector<Value>>(std::move(items))) {}

    bool isArray() const { return array != nullptr; }
    // The variant; an array where one value is wanted is a type mismatch.
    const Variant& variant() const
    {
        if (array)
            notASingleValue();
        return scalar;
    }
    // The array's items, copied first when another value still shares them.
    std::vector<Value>& ownItems();

    Variant scalar;
    std::shared_ptr<std::vector<Value>> array;

private:
    [[noreturn]] static void notASingleValue();
};

// VB's "Subscript out of range" run-time error.
inline constexpr HResult kSubscriptOutOfRange = 0x800A0009;
// VB's "Out of memory" run-time error.
inline constexpr HResult kOutOfMemory = 0x800A0007;

// An array holds at most this many items, so that one statement cannot ask
// for more memory than a report needs.
inline constexpr int32_t kLargestArray = 1'000'000;
// Checks a requested upper bound (-1 for no items) against kLargestArray.
void checkArrayBound(int32_t upperBound);

} // namespace orv::script
