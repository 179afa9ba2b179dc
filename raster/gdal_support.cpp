// gdal_support.cpp: GDAL's start and messages.
#include "raster/gdal_support.h"

#include <mutex>

#include <cpl_error.h>
#include <gdal.h>

namespace raster {

namespace {

// Blocks GDAL keeps in memory: enough for a few rows of tiles of a large raster.
constexpr GIntBig block_cache_bytes = 256LL * 1024 * 1024;

void CPL_STDCALL keep_message(CPLErr level, CPLErrorNum, const char* message)
{
    auto* sink = static_cast<gdal_messages*>(CPLGetErrorHandlerUserData());
    if (sink && level >= CE_Failure) sink->record(message ? message : "");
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

void gdal_messages::record(const char* message)
{
    if (m_failure.empty()) m_failure = *message ? message : "erro sem descrição";
}

} // namespace raster
