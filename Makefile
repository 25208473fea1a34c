# The two commands of the project:
#   make test   install what is missing, build with sanitizers, run every test
#   make demo   build optimised and run the main job on the demo data

JOBS    ?= $(shell nproc)
DEBUG   := build/debug
RELEASE := build/release

PACKAGES := cmake g++ make pkg-config unzip libgtest-dev libgmock-dev \
            libicu-dev zlib1g-dev libminizip-dev libbenchmark-dev \
            libcairo2-dev libpango1.0-dev fonts-dejavu-core poppler-utils \
            python3-olefile python3-xlrd python3-xlwt python3-msoffcrypto-tool \
            libssl3 unrtf libgtk-3-dev xvfb xdotool imagemagick

.PHONY: test demo deps configure-debug configure-release clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq $$missing; \
	fi

test: deps
	cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON
	cmake --build $(DEBUG) -j$(JOBS)
	cd $(DEBUG) && ctest --output-on-failure -j$(JOBS)

demo: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF
	cmake --build $(RELEASE) -j$(JOBS) --target keywords_demo
	examples/fetch-demo-data.sh
	$(RELEASE)/examples/keywords_demo .cache/demo/texts .cache/demo/reference .cache/demo/out 2016

clean:
	rm -rf build
