// gdal_support.cpp: GDAL's start and messages.
#include "raster/gdal_support.h"

#include <mutex>

#include <cpl_error.h>
#include <gdal.h>

#include "engine/text/text.h"

namespace raster {

namespace {

// Blocks GDAL keeps in memory: enough for a few rows of tiles of a large raster.
constexpr GIntBig block_cache_bytes = 256LL * 1024 * 1024;

void CPL_STDCALL keep_message(CPLErr level, CPLErrorNum number, const char* message)
{
    auto* sink = static_cast<gdal_messages*>(CPLGetErrorHandlerUserData());
    if (sink && level >= CE_Failure) sink->record(number, message ? message : "");
}

} // namespace

void start_gdal()
{
    static std::once_flag started;
    std::call_once(started, [] {
        GDALAllRegister();
        // Never more than the default (a share of the memory), which may be smaller.
        if (GDALGetCacheMax64() > block_cache_bytes) GDALSetCacheMax64(block_cache_bytes);
    });
}

gdal_messages::gdal_messages()
{
    CPLPushErrorHandlerEx(keep_message, this);
    CPLErrorReset();
}

gdal_messages::~gdal_messages()
{
    CPLPopErrorHandler();
}

std::string gdal_messages::failure() const
{
    if (m_failure.empty()) return {};
    return "mensagem do GDAL: " + engine::quoted_for_message(m_failure, 200);
}

std::string gdal_messages::told() const
{
    return m_failure.empty() ? std::string() : " (" + failure() + ")";
}

void gdal_messages::record(int number, const char* message)
{
    if (!m_failure.empty()) return;
    m_failure = *message ? message : "erro sem descrição";
    m_number = number;
}

} // namespace raster
