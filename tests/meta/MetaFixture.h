#pragma once

#include "meta/PlayerData.h"
#include "platform/SaveContainer.h"
#include "platform/ServiceIntegration.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

// Every meta test starts with a save container of its own, loaded from an empty folder, so
// nothing one test stores reaches another, and without integrations unless it installs some.
namespace MetaTests {

class MetaTest : public ::testing::Test {
protected:
    void SetUp() override {
        container = std::make_shared<Platform::SaveContainer>("Player", Platform::SaveContainer::Options{folder / "save", {}});
        container->Load();
        Platform::SaveContainer::SetMain(container);
        KMatchThree::Meta::PlayerData::isDirty = false;
        Platform::ServiceIntegration::Install({});
    }
    void TearDown() override {
        Platform::ServiceIntegration::Uninstall();
        KMatchThree::Meta::PlayerData::normalizeCloudLives = nullptr;
        Platform::SaveContainer::SetMain(nullptr);
    }

    // A second container over the same folder, as the next start reads it.
    std::shared_ptr<Platform::SaveContainer> Reopen() {
        auto again = std::make_shared<Platform::SaveContainer>("Player", Platform::SaveContainer::Options{folder / "save", {}});
        again->Load();
        return again;
    }

    PindlewoodTests::TempFolder folder;
    std::shared_ptr<Platform::SaveContainer> container;
};

} // namespace MetaTests
