/*
 * Points two core service hooks at Pedometer and Weather, so code calling through the hooks needs
 * no accessories header.
 */
#include "accessories/AccessoriesInstall.h"

#include "accessories/Pedometer.h"
#include "accessories/Weather.h"
#include "core/NeighbourServices.h"

namespace Accessories {

void InstallServices()
{
    Services::AccessoriesQueries.RecordPedometer.Set(&Pedometer::RecordPedometer);
    Services::AccessoriesQueries.AutoFormatWeather.Set(&Weather::AutoFormatWeather);
}

} // namespace Accessories
