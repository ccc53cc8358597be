# Installation and packaging: filled in as they are built.
