# Read by cpack before it installs the project into its staging folder: the
# install steps then make the release archive's form of the desktop entry,
# which does not know where the archive is unpacked (data/install-links.cmake.in),
# and leave out the warning about folders the users cannot write.
set(ENV{LETTERSUM_ARCHIVE} 1)
