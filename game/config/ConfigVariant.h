#pragma once
// Reading a table family through its live variant. The game's two switches (ConfigSwitches) pick the table:
// the "C" table when IsConfigNew, else the "B" table when IsConfigB, else the base table; a family without
// the picked variant reads its base table. A variant row reaches the caller as a copy in a plain base record,
// so the rest of the game handles base records only.
//
//     auto car = ConfigVariant::Tem<CarTemplate, CarTemplateB, CarTemplateC>(name);
//     auto tasks = ConfigVariant::Lis<TaskTemplate, NoVariant, TaskTemplateC>();

#include <memory>
#include <type_traits>
#include <vector>

#include "game/config/ConfigKey.h"
#include "game/config/ConfigSwitches.h"

namespace game {

/// Stands for the variant a family does not have.
struct NoVariant {};

/// Variant selection for the table families; static, main thread only.
class ConfigVariant {
  public:
    enum class Choice { Base, B, C };

    /// The table to read for the given switches and the variants the family has.
    static Choice Choose(bool configNew, bool configB, bool hasB, bool hasC) {
        if (configNew) return hasC ? Choice::C : Choice::Base;
        if (configB) return hasB ? Choice::B : Choice::Base;
        return Choice::Base;
    }

    /// The table to read now.
    static Choice Current(bool hasB, bool hasC) {
        return Choose(ConfigSwitches::IsConfigNew(), ConfigSwitches::IsConfigB(), hasB, hasC);
    }

    /// `row` as a base record: a base row itself, a variant row copied into a new base record (the copy is
    /// the caller's own); null for null.
    template <class Base, class Row>
    static std::shared_ptr<const Base> ToBase(const std::shared_ptr<const Row>& row) {
        static_assert(std::is_base_of_v<Base, Row>, "a variant row derives from its base record");
        if (!row) return nullptr;
        if constexpr (std::is_same_v<Base, Row>) {
            return row;
        } else {
            return std::make_shared<const Base>(static_cast<const Base&>(*row));
        }
    }

    /// Tem on the live table of the family (Base, B, C); B or C may be NoVariant.
    template <class Base, class B, class C, ConfigKeyPart... Keys>
    static std::shared_ptr<const Base> Tem(const Keys&... keys) {
        switch (Current(!std::is_same_v<B, NoVariant>, !std::is_same_v<C, NoVariant>)) {
            case Choice::C:
                if constexpr (!std::is_same_v<C, NoVariant>) return ToBase<Base>(C::Tem(keys...));
                break;
            case Choice::B:
                if constexpr (!std::is_same_v<B, NoVariant>) return ToBase<Base>(B::Tem(keys...));
                break;
            case Choice::Base:
                break;
        }
        return Base::Tem(keys...);
    }

    /// Lis on the live table of the family, as base records.
    template <class Base, class B, class C, ConfigKeyPart... Keys>
    static std::vector<std::shared_ptr<const Base>> Lis(const Keys&... keys) {
        switch (Current(!std::is_same_v<B, NoVariant>, !std::is_same_v<C, NoVariant>)) {
            case Choice::C:
                if constexpr (!std::is_same_v<C, NoVariant>) return AllToBase<Base>(C::Lis(keys...));
                break;
            case Choice::B:
                if constexpr (!std::is_same_v<B, NoVariant>) return AllToBase<Base>(B::Lis(keys...));
                break;
            case Choice::Base:
                break;
        }
        return Base::Lis(keys...);
    }

  private:
    template <class Base, class Row>
    static std::vector<std::shared_ptr<const Base>> AllToBase(
        const std::vector<std::shared_ptr<const Row>>& rows) {
        std::vector<std::shared_ptr<const Base>> out;
        out.reserve(rows.size());
        for (const auto& row : rows)
            out.push_back(ToBase<Base>(row));
        return out;
    }
};

}  // namespace game
