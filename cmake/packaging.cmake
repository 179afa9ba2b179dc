# packaging.cmake: the Debian package, made by CPack from whatever the install rules install
# ("./project.sh package", or "cpack" in the build folder). The package lands in build/packages/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruzerur)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ruzerur developers")
set(CPACK_PACKAGE_CONTACT "Ruzerur developers <dev@ruzerur.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estimativa das temperaturas do ar no Nordeste do Brasil")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # ruzerur_2.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ruzerur developers <dev@ruzerur.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://ruzerur.org/)
# The libraries the program links come from dpkg-shlibdeps; Qt's Portuguese texts are a data
# package no library check can see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description below the summary line; CPack indents it and turns the empty line
# into " ." as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[O Ruzerur estima as temperaturas média, máxima e mínima do ar, mês a mês,
para três áreas do Nordeste do Brasil (Maranhão e Piauí; Ceará, Rio Grande
do Norte, Paraíba e Pernambuco; Alagoas, Sergipe e Bahia) a partir da
longitude, da latitude e da altitude de um local: para os postos
pluviométricos cadastrados, para uma lista de pontos do usuário ou numa série
mensal desde 1950 com as anomalias de temperatura da superfície do mar do
Atlântico Tropical.

Air temperature estimates for the Northeast of Brazil: monthly mean, maximum
and minimum temperatures for three areas, from a place's longitude, latitude
and altitude, for the registered rain-gauge stations, for the user's own
list of points, or as a monthly series from 1950 on with the Tropical
Atlantic sea-surface temperature anomalies. The program's interface and
reports are in Portuguese.]=])

include(CPack)
