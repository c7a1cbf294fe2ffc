// How a back end turns a network notification into a unit operation: the handler, called on the
// network's thread, posts to the main thread; there the operation runs only while the unit lives and
// the notification's ad object is still the unit's current one (a late notice of a replaced ad is
// dropped).
#pragma once

#include <memory>

#include "ad/ad_base.h"

namespace ZevBasic::AD
{

/// A handler for notifications with arguments `Args` about ad object `ad`, kept in `U::*current`.
template <class... Args, class U, class A, class F>
std::function<void(Args...)> Notice(const std::function<void(std::function<void(ADBase&)>)>& post,
                                    std::shared_ptr<A> U::*current, const std::shared_ptr<A>& ad, F fn)
{
    std::weak_ptr<A> weak = ad;
    return [post, current, weak, fn](Args... args)
    {
        post(
            [current, weak, fn, args...](ADBase& base)
            {
                U& unit = static_cast<U&>(base);
                std::shared_ptr<A> from = weak.lock();
                if (!from || unit.*current != from) return;
                fn(unit, args...);
            });
    };
}

} // namespace ZevBasic::AD
