#pragma once
// The kit's utilities over a headless engine with the web-view plug-in stand-in installed; every
// static of the web view and the survey forgotten before and after each test. Settle() lets the
// plug-in's thread answer and the main-thread queue hand the answers over.

#include "kit/queue/ExecutionHelper.h"
#include "kit/survey/SurveyHelper.h"
#include "kit/ui/KestrovaUiText.h"
#include "kit/util/KitUtilFixture.h"
#include "kit/webview/WebView.h"
#include "vendors/webview/WebViewPluginStandIn.h"

#include <gtest/gtest.h>

namespace KitTest {

class WebViewFixture : public KitUtilFixture {
protected:
    void SetUp() override
    {
        KitUtilFixture::SetUp();
        ResetServices();
        m_PreviousPlugin = KestrovaHelper::WebView::SetPlugin(&Plugin);
    }
    void TearDown() override
    {
        // The plug-in's thread must be done posting before the queue it posts to is reset.
        EXPECT_TRUE(Plugin.WaitForIdle());
        ResetServices();
        KestrovaHelper::WebView::SetPlugin(m_PreviousPlugin);
        KitUtilFixture::TearDown();
    }

    static void ResetServices()
    {
        KestrovaHelper::SurveyHelper::ResetForTests();
        KestrovaHelper::WebView::ResetForTests();
        KestrovaHelper::ExecutionHelper::ResetForTests();
        KestrovaUi::KestrovaUiText::ResetForTests();
        KestrovaUi::KestrovaUiText::RestoreDefaultProductName();
    }

    // The plug-in's pending notices reach the main thread and run.
    void Settle()
    {
        ASSERT_TRUE(Plugin.WaitForIdle());
        Frames(2);
    }

    Vendors::WebViewPluginStandIn Plugin;

private:
    Platform::IWebViewPlugin* m_PreviousPlugin = nullptr;
};

} // namespace KitTest
