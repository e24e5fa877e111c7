/*
 * Maps each report's ribbon action name to a factory that builds that report page. The screen
 * catalogue can then create the page on demand from its action name. Every registration goes
 * through one template helper, which wraps the page type in a lambda that takes the parent widget.
 */
#include "reports/ReportsScreens.h"

#include "reports/pages/OrderLinePage.h"
#include "reports/pages/TRpt_CWSSPHfrm.h"
#include "reports/pages/TRpt_CardTypeCzXffrm.h"
#include "reports/pages/TRpt_CardTypeSLBBfrm.h"
#include "reports/pages/TRpt_DiDianDetailfrm.h"
#include "reports/pages/TRpt_HYCheckDetailfrm.h"
#include "reports/pages/TRpt_MemberCzXfDetailfrm.h"
#include "reports/pages/TRpt_MemberDayCzfrm.h"
#include "reports/pages/TRpt_MemberMonthXFfrm.h"
#include "reports/pages/TRpt_RYYSRfrm.h"
#include "reports/pages/TRpt_SYJBfrm.h"
#include "reports/pages/TRpt_XMXSDBfrm.h"
#include "reports/pages/TRpt_XmXsMxfrm.h"
#include "reports/pages/TRpt_YYDBFXfrm.h"
#include "reports/pages/TRpt_YYHZfrm.h"
#include "reports/pages/TRpt_YYJCFXfrm.h"
#include "reports/pages/TRpt_YaJinSRfrm.h"
#include "shell/ScreenCatalogue.h"

namespace vadu::reports {

namespace {

// The action name is read with fromLatin1, so it must be plain ASCII. The lambda captures nothing
// and builds a new Page under the given parent each time the catalogue calls it.
template <typename Page> void page(const char* action) {
    shell::ScreenCatalogue::instance().registerPage(
        QString::fromLatin1(action), [](QWidget* parent) { return new Page(parent); });
}

} // namespace

// Each line binds one action name to one page class. These pages are reachable by their action
// names only after this has run.
void registerScreens() {
    page<TRpt_RYYSRfrm>("actYYRiBaoBiao");
    page<TRpt_YYHZfrm>("actYYHuiZongBaoBiao");
    page<TRpt_YYDBFXfrm>("actYYDuiBiBaoBiao");
    page<TRpt_SYJBfrm>("actYYShouYinJiaoBan");
    page<TRpt_XMXSDBfrm>("actYYXiangMuDuiBi");
    page<TRpt_YYJCFXfrm>("actYYJCFX");
    page<TRpt_CWSSPHfrm>("actCWSSPH");
    page<TRpt_MemberMonthXFfrm>("actHYMonthXF");
    page<TRpt_CardTypeSLBBfrm>("actCardTypeSLBB");
    page<TRpt_CardTypeCzXffrm>("actCardTypeCzXf");
    page<TRpt_MemberDayCzfrm>("actHYCzJzMx");
    page<TRpt_MemberCzXfDetailfrm>("actHYChongZhiXiaoFei");
    page<TRpt_YaJinSRfrm>("actYYYaJinMingXi");
    page<TRpt_XmXsMxfrm>("actYYXiangMuXiaoShou");
    page<TRpt_XMZSfrm>("actYYXiangMuZengSong");
    page<TRpt_XMQXfrm>("actYYXiangMuQuXiao");
    page<TRpt_XMTxTcfrm>("actYYTuiXiaoTc");
    page<TRpt_DiDianDetailfrm>("actHYDiDianFenXi");
    page<TRpt_HYCheckDetailfrm>("actHYCheckDetail");
}

} // namespace vadu::reports
